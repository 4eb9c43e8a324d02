#include "DrawingThreads.h"

#include <QThreadPool>

void KeepDrawingOnItsThread() {
    // One: the pool then never splits a job, and the program itself puts nothing in it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}
