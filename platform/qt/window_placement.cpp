/*
 * Moves a window to the middle of the screen's available area.
 */
#include "platform/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace glossa {

void centreOnScreen(QWidget* window) {
  const QWidget* parent = window->parentWidget();
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // rect() starts at 0,0, so its centre is half the window's size.
  window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace glossa
