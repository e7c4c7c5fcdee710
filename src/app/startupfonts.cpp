#include "app/startupfonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

// Fontconfig sets up its configuration once, atomically: a thread that asks
// for it meanwhile (Qt, should it come first) gets the same one.
StartupFonts::StartupFonts() {
    std::promise<void> configured;
    m_configured = configured.get_future().share();
    m_thread = std::thread([done = std::move(configured)]() mutable {
        FcInit();
        done.set_value();
    });
}

StartupFonts::~StartupFonts() {
    m_thread.join();
}

// Qt's font database is guarded for use from any thread; the GUI thread,
// coming to its first text meanwhile, waits for it there.
StartupFonts::Filling::Filling(StartupFonts& fonts)
    : m_thread([configured = fonts.m_configured] {
          configured.wait();
          QFontDatabase::families();
      }) {}

StartupFonts::Filling::~Filling() {
    m_thread.join();
}
