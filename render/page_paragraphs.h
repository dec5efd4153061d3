// The cells of documents as flowing text: what the word-processor exports
// (DOCX, ODT) share, so that they set the same paragraphs from the same walk
// over the cells.
//
// Each row of a document's cells is one paragraph. A cell with a character
// and a pinyin is a ruby: the character its base, the toned pinyin its text.
// A character without pinyin (punctuation, say) is plain text; a pinyin over
// no character stands as plain text in its own face; a blank cell before the
// row's last filled one is an ideographic space, so that what follows keeps
// its place (a centred row, a title, leaves out those before its first
// filled cell and is centred instead). Neighbouring plain texts of one style
// are one run. The empty rows of a page after its last filled row are left
// out, and the pages after a document's last page with text
// (PagesWithText); every other page starts on a new page, and so does every
// document after the first, in its own page size.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/cell_pages.h"
#include "render/page_fonts.h"
#include "render/xml_text.h"

namespace glossa::render {

// A face at a size, as the runs use it.
// How a ruby text is set to fit its cell: its letters closer together where
// it is wider than its room, and the room left on either side, both in
// hundredths of an em of its size.
struct RubyTextFit {
  int letter_spacing = 0;  // 0 or less
  int padding = 15;        // on each side
  auto operator<=>(const RubyTextFit&) const = default;
};

struct RunStyle {
  std::size_t face = 0;    // into ParagraphPages::faces
  double size = 0;         // points
  bool ruby_text = false;  // set over characters (the exports give it room on both sides)
  RubyTextFit fit;         // a ruby text's; the default for any other
};

struct TextRun {
  std::string text;       // UTF-8: the base of a ruby, or plain text
  std::size_t style = 0;  // into ParagraphPages::styles
  std::string ruby;       // the toned pinyin over `text`; empty: plain text
  std::size_t ruby_style = 0;
};

struct Paragraph {
  bool starts_page = false;   // a page of the document other than its first begins here
  bool centred = false;       // a title row: centred, without the blank cells before its text
  std::vector<TextRun> runs;  // none: an empty row
};

// A page as a word processor lays text on it, in twips: the document's page
// size; margins where the document's cells stand, the bottom one leaving room
// for the most rows a page has at the rows' pitch.
struct PageGeometry {
  int width = 0, height = 0;
  int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  int row_pitch = 0;  // from one row's top to the next one's: the least line height
  bool operator==(const PageGeometry&) const = default;
};

struct DocumentParagraphs {
  PageGeometry page;
  std::size_t body_style = 0;  // the characters' style: empty rows stand in it
  // The pinyin's style (the characters' where there is none): the face a
  // paragraph gives its Latin text, the ruby texts' among it.
  std::size_t latin_style = 0;
  std::vector<Paragraph> paragraphs;  // at least one
};

// The names a file gives a face: the family this machine has
// (InstalledFamily), and the first other one of its list, for a reader
// without it.
struct FaceNames {
  std::string name;
  std::string alternative;  // empty when the face has no other family
};

struct ParagraphPages {
  std::vector<FaceChoice> faces;      // each face once, over all the documents
  std::vector<FaceNames> face_names;  // one for each face
  std::vector<RunStyle> styles;       // each face and size once
  std::vector<DocumentParagraphs> documents;
  std::size_t rubies = 0;  // the runs with a ruby, over all the documents
};

// How the ruby text of `pinyin` is set, from its width in the pinyin face
// (pinyin_widths.h) and its room (PageText::room_left, room_right).
//
// LibreOffice sets a ruby as wide as the wider of its base and its text and
// puts no letter spacing after the last letter of either, so two syllables
// wider than their characters (chuáng qián) would touch; and it draws a
// ruby text's letters at their own width whatever scale across its style
// gives. So a syllable wider than its room is drawn with its letters closer
// together, by the least step of 0.02 em that fits it into the room, at
// most 0.12 em, past which the letters would run into each other (and
// a syllable that still does not fit is left wider). The room on either
// side is what is left of its cell, the distance to the nearer neighbour:
// towards half the gap the pages leave between syllables (kPinyinGapEms), in
// steps of 0.05 em from 0.15 em (a little less than a space of DejaVu Sans,
// 0.318 em, which the templates leave between the widest syllables) to
// 0.35 em, so that a row still fits the width of the template's row and a
// document has a few ruby text styles at most. A pinyin without room keeps
// its letters and 0.15 em either side.
RubyTextFit FitRubyText(const PageText& pinyin);

// The room on each side of a ruby text of style `s`, in points.
double RubyTextPadding(const RunStyle& s);

// The paragraphs of `documents`, one after another. Total; reads which faces
// are installed (installed_faces.h).
ParagraphPages PagesAsParagraphs(const std::vector<CellPages>& documents);

// Points with at most two decimals and no trailing zeros: 5.5 -> "5.5", 16 -> "16".
std::string PointText(double points);

}  // namespace glossa::render
