#include "data/projectmessages.h"

#include <QCoreApplication>

namespace {
QString message(const ProjectError& error, const char* generic) {
    switch (error.kind) {
    case ProjectError::Kind::None:
        return QString();
    case ProjectError::Kind::EndOfFile:
        return QCoreApplication::translate("ProjectMessages", "予期しないファイル形式です。");
    case ProjectError::Kind::Generic:
    case ProjectError::Kind::Memory:
        return QCoreApplication::translate("ProjectMessages", generic);
    case ProjectError::Kind::File:
        return FileErrorText(error.cause, error.path);
    }
    return QCoreApplication::translate("ProjectMessages", generic);
}
} // namespace

QString OpenErrorMessage(const ProjectError& error) {
    return message(error,
                   QT_TRANSLATE_NOOP("ProjectMessages", "ドキュメントを開くことに失敗しました。"));
}

QString SaveErrorMessage(const ProjectError& error) {
    return message(error,
                   QT_TRANSLATE_NOOP("ProjectMessages", "ドキュメントの保存に失敗しました。"));
}
