#pragma once

// Waits for ms milliseconds while the event loop keeps running, so that our
// windows really hide, show and repaint meanwhile. Without an application
// object it simply sleeps.
void PauseWithEvents(int ms);
