// Opens a web address in the user's browser without waiting for it.
//
// On a Linux desktop (the xcb and wayland platforms) the desktop's own opener
// xdg-open is run, so that its answer is known: it fails when no browser is
// set up. Elsewhere, and where xdg-open is missing, Qt's QDesktopServices
// opens the address. Only http and https addresses are ever opened: the
// opener is never handed a file or a program.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace glossa {

// Opens `address`; `failed` runs, in `context`'s thread and only while
// `context` lives, once it is known that no browser took the address (at once
// or when the opener has ended).
void openWebAddress(const QString& address, QObject* context, std::function<void()> failed);

// The xdg-open way, with `opener` as the program: runs `opener address`
// without waiting; `failed` runs when it cannot be started, or ends within
// ten seconds with an exit status other than 0 (later, it had started a
// browser, whose own end it reports).
void openWithProgram(const QString& opener, const QString& address, QObject* context,
                     std::function<void()> failed);

}  // namespace glossa
