#include "platform/fileerror.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

FileCause CauseFromErrno(int err) {
    switch (err) {
    case 0:
        return FileCause::none;
    case ENOENT:
        return FileCause::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return FileCause::badPath;
    case EMFILE:
    case ENFILE:
        return FileCause::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileCause::accessDenied;
    case EBADF:
        return FileCause::invalidFile;
    case EBUSY:
        return FileCause::removeCurrentDir;
    case EMLINK:
        return FileCause::directoryFull;
    case ESPIPE:
        return FileCause::badSeek;
    case EIO:
        return FileCause::hardIO;
    case ETXTBSY:
        return FileCause::sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return FileCause::lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileCause::diskFull;
    default:
        return FileCause::generic;
    }
}

FileCause CauseFromErrno(int err, const QString& path) {
    // A missing folder on the way is a bad path, not a missing file.
    if (err == ENOENT && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return FileCause::badPath;
    return CauseFromErrno(err);
}

FileCause CauseFromFileDevice(const QFileDevice& file, int err) {
    if (err != 0)
        return CauseFromErrno(err, file.fileName());
    switch (file.error()) {
    case QFileDevice::NoError:
        return FileCause::none;
    case QFileDevice::PermissionsError:
        return FileCause::accessDenied;
    case QFileDevice::ResourceError:
        return FileCause::diskFull;
    case QFileDevice::PositionError:
        return FileCause::badSeek;
    default:
        return FileCause::generic;
    }
}

FileCause CauseFromFileError(const QString& path) {
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    if (!dir.exists())
        return FileCause::badPath;
    if (!dir.isDir())
        return FileCause::badPath;
    if (!dir.isWritable() || (info.exists() && !info.isWritable()))
        return FileCause::accessDenied;
    return FileCause::generic;
}

QString FileErrorText(FileCause cause, const QString& path) {
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("FileError", "エラーはありませんでした。"),
        QT_TRANSLATE_NOOP("FileError", "%1 へのアクセス中に不明なエラーが発生しました。"),
        QT_TRANSLATE_NOOP("FileError", "%1 が見つかりませんでした。"),
        QT_TRANSLATE_NOOP("FileError", "%1 に正しくないパスが含まれています。"),
        QT_TRANSLATE_NOOP("FileError", "開いているファイルが多すぎるため、%1 を開けませんでした。"),
        QT_TRANSLATE_NOOP("FileError", "%1 へのアクセスは拒否されました。"),
        QT_TRANSLATE_NOOP("FileError",
                          "正しくないファイル ハンドルが %1 に関連付けられていました。"),
        QT_TRANSLATE_NOOP("FileError", "現在のディレクトリ %1 は削除できませんでした。"),
        QT_TRANSLATE_NOOP("FileError",
                          "%1 を作成できませんでした。そのディレクトリはいっぱいです。"),
        QT_TRANSLATE_NOOP("FileError", "%1 のシークに失敗しました。"),
        QT_TRANSLATE_NOOP("FileError",
                          "%1 へのアクセス中にハードウェア I/O エラーが報告されました。"),
        QT_TRANSLATE_NOOP("FileError", "%1 へのアクセス中に共有違反が発生しました。"),
        QT_TRANSLATE_NOOP("FileError", "%1 へのアクセス中にロック違反が発生しました。"),
        QT_TRANSLATE_NOOP("FileError", "%1 へのアクセス中にディスクがいっぱいになりました。"),
        QT_TRANSLATE_NOOP("FileError", "%1 の末尾以降にアクセスしようとしました。"),
    };
    const int index = int(cause);
    const QString text =
        QCoreApplication::translate("FileError", texts[index >= 0 && index <= 14 ? index : 1]);
    return text.contains(QLatin1String("%1")) ? text.arg(path) : text;
}
