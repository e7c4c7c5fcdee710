#pragma once

#include <QFile>

// A file written over where it lies instead of being cut to nothing first,
// for files that are made again and again (an export's page and pictures):
// the earlier version's blocks are written over, and what is left of it
// beyond the new end is cut off once the new contents are written
// (CutAtEnd). A file cut to nothing has its blocks freed and allocated anew,
// and ext4 writes it out to the disk while it is being closed; one written
// over is written out later, as any other.

// Opens file (its file name) for writing, made when missing, without cutting
// it. False, with errno set, when it cannot be opened for writing: a
// read-only file stays as it was.
bool OpenToOverwrite(QFile& file);
// Writes out what file buffers and cuts off whatever lies beyond its
// position; false when either fails.
bool CutAtEnd(QFile& file);
