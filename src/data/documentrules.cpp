#include "data/documentrules.h"

#include "data/paths.h"

bool CanMovePageUp(const CData& data) {
    return data.selectedIndex >= 1 && data.selectedIndex < data.PageCount();
}

bool CanMovePageDown(const CData& data) {
    return data.selectedIndex >= 0 && data.selectedIndex < data.PageCount() - 1;
}

bool IsProjectExtension(const QString& path) {
    QString ext;
    GetPathExtension(ext, path);
    static const QString project = QStringLiteral("pictra");
    if (ext.size() != project.size())
        return false;
    for (qsizetype i = 0; i < ext.size(); ++i) {
        QChar c = ext[i];
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
        if (c != project[i])
            return false;
    }
    return true;
}
