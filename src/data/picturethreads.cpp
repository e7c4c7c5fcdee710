#include "data/picturethreads.h"

#include <QThreadPool>

QThreadPool& PictureThreads() {
    static QThreadPool pool; // as many threads as the machine has cores
    return pool;
}
