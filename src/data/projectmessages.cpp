#include "data/projectmessages.h"

namespace {
QString message(const ProjectError& error, const char* generic) {
    switch (error.kind) {
    case ProjectError::Kind::None:
        return QString();
    case ProjectError::Kind::EndOfFile:
        return QString::fromUtf8("予期しないファイル形式です。");
    case ProjectError::Kind::Generic:
    case ProjectError::Kind::Memory:
        return QString::fromUtf8(generic);
    case ProjectError::Kind::File:
        return FileErrorText(error.cause, error.path);
    }
    return QString::fromUtf8(generic);
}
} // namespace

QString OpenErrorMessage(const ProjectError& error) {
    return message(error, "ドキュメントを開くことに失敗しました。");
}

QString SaveErrorMessage(const ProjectError& error) {
    return message(error, "ドキュメントの保存に失敗しました。");
}
