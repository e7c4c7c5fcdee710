#include "export/headlessexport.h"

#include "data/cdata.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"

namespace {
int namePictures(const QString& project, const CData& data, NamedPictures& named, QString& err) {
    // Such a page is still exported, black or left out: say which it is.
    const QString folder = ProjectFolder(project);
    named.resize(size_t(data.PageCount()), false);
    int count = 0;
    for (int i = 0; i < data.PageCount(); ++i) {
        const CDataList& page = data.pages[size_t(i)];
        if (page.image.IsNull() && !named[size_t(i)]) {
            named[size_t(i)] = true;
            ++count;
            err += QStringLiteral("pictra: page %1 has no picture: %2 cannot be read\n")
                       .arg(i)
                       .arg(PictureFile(folder, page.captureNumber));
        }
    }
    return count;
}
} // namespace

int ReadExportGuide(const QString& project, CData& data, QString& err, NamedPictures* named) {
    const ProjectError error = ReadProject(project, data);
    if (!error.Ok()) {
        err = OpenErrorMessage(error) + u'\n';
        return 1;
    }
    PictureStore::Default().SetBound(0);
    LoadPictures(project, data);
    NamedPictures none;
    namePictures(project, data, named ? *named : none, err);
    return 0;
}

int NameUnreadPictures(const QString& project, const CData& data, const NamedPictures& named,
                       QString& err) {
    NamedPictures more = named;
    return namePictures(project, data, more, err);
}

void DefaultExportSize(const CData& data, int& width, int& height) {
    width = data.targetRect.Width();
    height = data.targetRect.Height();
    if (data.targetRect.IsRectEmpty() && !data.pages.empty() && !data.pages[0].image.IsNull()) {
        width = data.pages[0].image.GetWidth();
        height = data.pages[0].image.GetHeight();
    }
}

void CommandLineExportSize(const CData& data, std::optional<int> givenWidth,
                           std::optional<int> givenHeight, SizeFormula formula, int& width,
                           int& height) {
    int baseWidth, baseHeight;
    DefaultExportSize(data, baseWidth, baseHeight);
    width = givenWidth.value_or(baseWidth);
    height = givenHeight.value_or(baseHeight);
    if (givenWidth && !givenHeight)
        height = LinkedSize(width, baseWidth, baseHeight, formula);
    else if (givenHeight && !givenWidth)
        width = LinkedSize(height, baseHeight, baseWidth, formula);
}
