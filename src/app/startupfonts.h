#pragma once

// The fonts made ready beside the start of the window. The first text the
// window measures (the toolbar's labels) would otherwise read the whole font
// configuration and fill Qt's font database on the GUI thread, before the
// window can show. Instead, the configuration is read on a thread of its own
// while the program connects to the display, and Qt's font database is
// filled there as soon as the application exists, while the window is built.

#include <future>
#include <thread>

class StartupFonts {
public:
    // Starts reading the font configuration.
    StartupFonts();
    // Waits for the thread.
    ~StartupFonts();
    StartupFonts(const StartupFonts&) = delete;
    StartupFonts& operator=(const StartupFonts&) = delete;

    // Once the QGuiApplication exists: fills Qt's font database on a thread
    // of its own, which the returned object waits for when it goes, so
    // that it is declared after the application and goes before it.
    class Filling {
    public:
        explicit Filling(StartupFonts& fonts);
        ~Filling();
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        std::thread m_thread;
    };

private:
    std::shared_future<void> m_configured;
    std::thread m_thread;
};
