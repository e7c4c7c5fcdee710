#pragma once

class QThreadPool;

// The threads that read and write picture files side by side (the headers of
// a guide being opened, the pictures of a save). Not Qt's global pool: Qt's
// painting shares that one, and a window must not wait for a slow disk to
// paint.
QThreadPool& PictureThreads();
