#pragma once

#include "platform/fileerror.h"

#include <QString>

// Copies the regular file at from to the path to. The copy is made beside to
// under a name of its own, put on the disk and then renamed over to, so to
// holds either what it held before or the whole copy, whenever the copy is
// cut short. The blocks are shared where the file system can (a reflink),
// else copied inside the kernel (copy_file_range), else read and written.
// False with the cause when it fails; to is then as it was.
bool CopyWholeFile(const QString& from, const QString& to, FileCause* cause = nullptr);
