#include "app/startupfonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>

// Fontconfig sets up its configuration once, atomically: a thread that asks
// for it meanwhile (Qt, should it come first) gets the same one.
StartupFonts::StartupFonts() {
    std::promise<void> configured;
    m_configured = configured.get_future().share();
    // A system that refuses the thread only loses the head start: Qt reads
    // the configuration itself at the first text (a promise never kept
    // counts as kept for those who wait on it).
    try {
        m_thread = std::thread([done = std::move(configured)]() mutable {
            FcInit();
            done.set_value();
        });
    } catch (const std::system_error&) {
    }
}

StartupFonts::~StartupFonts() {
    if (m_thread.joinable())
        m_thread.join();
}

// Qt's font database is guarded for use from any thread; the GUI thread,
// coming to its first text meanwhile, waits for it there.
StartupFonts::Filling::Filling(StartupFonts& fonts) {
    try {
        m_thread = std::thread([configured = fonts.m_configured] {
            configured.wait();
            QFontDatabase::families();
            // Which fonts stand in for the interface's font where it lacks a
            // character (the Japanese of every label) is searched once for
            // the whole program, and that search is the slow part of the
            // first text: made here, it spares the window's first measures.
            const QString sample = QStringLiteral("Abc 123 ") + QChar(0x3042) /* hiragana */ +
                                   QChar(0x30A2) /* katakana */ + QChar(0x66F8) /* a kanji */;
            QFontMetrics(QGuiApplication::font()).horizontalAdvance(sample);
        });
    } catch (const std::system_error&) {
        // The GUI thread fills the database at its first text instead.
    }
}

StartupFonts::Filling::~Filling() {
    if (m_thread.joinable())
        m_thread.join();
}
