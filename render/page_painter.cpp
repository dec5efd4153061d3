/*
 * Turns laid-out cell pages into QPainter calls. PagesAsPdf wraps PaintPages around an in-memory
 * PDF writer; PaintPages picks the pages, begins and ends the painter, and hands each page to
 * PaintPage. There one transform from PageToTarget places the rules and texts, and its scale also
 * sizes the fonts, so geometry and lettering shrink or grow together. The painter must be active
 * before PaintPage runs, because fonts are measured against its device.
 */
#include "render/page_painter.h"

#include <QPen>

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <map>
#include <utility>

#include "base/version.h"

namespace glossa::render {
namespace {

QFont BaseFont(const FaceChoice& face) {
  QStringList families;
  for (const std::string& family : face.families) families << QString::fromStdString(family);
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(face.generic == GenericFamily::kSerif ? QFont::Serif : QFont::SansSerif);
  return font;
}

// The fonts of one painting, made once for each face and size.
class FontCache {
 public:
  // The cache keeps a reference to the pages, so they must outlive it. With 0.1 device units per
  // twip at 96 dpi the scale is 0.1 * 20 * 72 / 96 = 1.5, and a 12 point text gets an 18 point
  // font.
  FontCache(const CellPages& pages, const QPaintDevice* device, double device_per_twip)
      : pages_(pages),
        // A size in points on the page is this many of the device's points.
        point_scale_(device_per_twip * 20 * 72 / std::max(1, device->logicalDpiY())) {}

  // The returned reference stays good while later fonts are added, since a std::map does not move
  // its elements.
  const QFont& FontFor(const PageText& text) {
    const auto key = std::make_pair(text.face, text.size);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      QFont font = BaseFont(pages_.faces.at(text.face));
      // Qt accepts only point sizes above zero, so a tiny target or a zero size is held at 0.01.
      font.setPointSizeF(std::max(0.01, text.size * point_scale_));
      it = fonts_.emplace(key, font).first;
    }
    return it->second;
  }

 private:
  const CellPages& pages_;
  double point_scale_;
  std::map<std::pair<std::size_t, double>, QFont> fonts_;
};

void PaintText(QPainter& painter, const PageText& text, const QTransform& to_target,
               FontCache& fonts) {
  const QFont& font = fonts.FontFor(text);
  const QString string = QString::fromStdString(text.text);
  // Measured for the painter's device, so the width is in the same units as the mapped box and
  // room.
  const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(string);
  const QPointF left = to_target.map(QPointF(text.box.left, text.baseline));
  const QPointF right = to_target.map(QPointF(text.box.right, text.baseline));
  painter.setFont(font);
  if (text.room_right > text.room_left) {
    // Wider than its room: condensed across to the room's width, centred in
    // it, as a phonetic guide squeezes a long ruby. Still text, in order.
    const double room_left = to_target.map(QPointF(text.room_left, 0)).x();
    const double room = to_target.map(QPointF(text.room_right, 0)).x() - room_left;
    if (width > room) {
      painter.save();
      // Moved across only, so that the baseline is the very one of the
      // texts beside it: a reader that orders the words by their lines (as
      // pdftotext does) keeps them on one line.
      painter.translate(room_left + room / 2, 0);
      // For a room from 100 to 140 and a width of 50, the origin stands at 120 and the factor is
      // 0.8: the text starting at -25 covers exactly 100 to 140.
      painter.scale(room / width, 1);
      painter.drawText(QPointF(-width / 2, left.y()), string);
      painter.restore();
      return;
    }
  }
  double x = left.x();
  // A text wider than its box sticks out equally on both sides: width 50 in a box from 100 to 140
  // starts at 95.
  if (text.align == TextAlign::kCentre) x = (left.x() + right.x() - width) / 2;
  if (text.align == TextAlign::kRight) x = right.x() - width;
  painter.drawText(QPointF(x, left.y()), string);
}

QPageSize PageSizeOf(const CellPages& pages) {
  return QPageSize(QSizeF(pages.page_width / 20.0, pages.page_height / 20.0), QPageSize::Point);
}

}  // namespace

QTransform PageToTarget(const CellPages& pages, const QRectF& target) {
  // The smaller ratio wins, so the page fits both ways: 12000 by 16000 twips in 600 by 1000 gives
  // 0.05, leaving 100 free above and below. The lower bound of 1 avoids dividing by zero.
  const double scale = std::min(target.width() / std::max(1, pages.page_width),
                                target.height() / std::max(1, pages.page_height));
  const QPointF origin =
      target.center() - QPointF(pages.page_width * scale / 2, pages.page_height * scale / 2);
  return QTransform(scale, 0, 0, scale, origin.x(), origin.y());
}

void PaintPage(QPainter& painter, const CellPages& pages, std::size_t page, const QRectF& target) {
  const QTransform to_target = PageToTarget(pages, target);
  FontCache fonts(pages, painter.device(), to_target.m11());
  painter.save();
  // The rules first, under the texts, in the grid colour.
  const pm6::Rgb rgb = pm6::kRuleColour;
  for (const PageRule& rule : pages.rules) {
    if (rule.page != page) continue;
    QPen pen(QColor(rgb.red, rgb.green, rgb.blue));
    // Points to twips to device units, but at least half a unit, so that thin rules do not vanish
    // at small scales.
    pen.setWidthF(std::max(0.5, rule.width * 20 * to_target.m11()));
    pen.setStyle(rule.dashed ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF a = to_target.map(QPointF(rule.ends.left, rule.ends.top));
    const QPointF b = to_target.map(QPointF(rule.ends.right, rule.ends.bottom));
    if (rule.box) {
      painter.drawRect(QRectF(a, b));
    } else {
      painter.drawLine(a, b);
    }
  }
  painter.setPen(Qt::black);
  // The cells are in page order: the page's cells follow each other.
  auto first = std::partition_point(pages.cells.begin(), pages.cells.end(),
                                    [&](const PageCell& c) { return c.page < page; });
  for (auto it = first; it != pages.cells.end() && it->page == page; ++it) {
    if (it->character_text) PaintText(painter, *it->character_text, to_target, fonts);
    if (it->pinyin_text) PaintText(painter, *it->pinyin_text, to_target, fonts);
  }
  painter.restore();
}

Status PaintPages(const std::vector<CellPages>& documents, QPagedPaintDevice& device,
                  bool page_sizes_from_documents, std::size_t first_page, std::size_t last_page) {
  // Collected before the device is touched, so an empty choice returns early. The entries point
  // into `documents`.
  std::vector<std::pair<const CellPages*, std::size_t>> all;
  std::size_t counted = 0;
  for (const CellPages& pages : documents)
    for (std::size_t p = 0, shown = PagesWithText(pages); p < pages.page_count; ++p, ++counted) {
      // Pages without text at a document's end are skipped yet still counted: after a document of
      // 3 pages with 2 shown, the next one starts at number 3.
      if (p < shown && counted >= first_page && counted <= last_page) all.emplace_back(&pages, p);
    }
  if (all.empty()) return Status::NoText();

  if (page_sizes_from_documents) {
    // Margins and size must be set before the painter begins, which opens the first page.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    device.setPageSize(PageSizeOf(*all.front().first));
  }
  QPainter painter;
  if (!painter.begin(&device)) return Status::InvalidData("the pages could not be painted");
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& [pages, page] = all[i];
    if (i > 0) {
      // A new size takes effect with the next page, so it is set before newPage.
      if (page_sizes_from_documents) device.setPageSize(PageSizeOf(*pages));
      device.newPage();
    }
    // The device's size is read again for each page, as it may just have changed.
    PaintPage(painter, *pages, page, QRectF(0, 0, device.width(), device.height()));
  }
  if (!painter.end()) return Status::InvalidData("the pages could not be painted");
  return Status::Ok();
}

Result<std::string> PagesAsPdf(const std::vector<CellPages>& documents, std::string_view title) {
  // Declared outside the block so that the writer and then the buffer are gone before the bytes
  // are copied out.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    writer.setCreator(QStringLiteral("Glossa ") + QString::fromLatin1(kVersion));
    if (Status painted = PaintPages(documents, writer, true); !painted.ok()) return painted;
  }
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace glossa::render
