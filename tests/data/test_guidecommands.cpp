// Every kind of change taken back and made again returns the guide to each
// earlier state exactly: pictures, marks, descriptions, numbers, selection.
#include "capture/pagerender.h"
#include "data/guidecommands.h"
#include "data/projectfile.h"
#include "data/projectsave.h"
#include "guidefixture.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {
struct PageState {
    QImage picture;
    QString description;
    int number;
    std::vector<PageItem> items;
    QRect crop;
    bool operator==(const PageState&) const = default;
};
struct GuideState {
    std::vector<PageState> pages;
    int selected;
    bool operator==(const GuideState&) const = default;
};

GuideState StateOf(const CData& data) {
    GuideState state{{}, data.selectedIndex};
    for (const CDataList& page : data.pages)
        state.pages.push_back({page.image.Pixels().image().convertToFormat(QImage::Format_RGB32),
                               page.description, page.captureNumber,
                               page.edits ? page.edits->items : std::vector<PageItem>(),
                               page.edits ? page.edits->crop : QRect()});
    return state;
}

// The edits of page index with item added, and the picture they make.
std::pair<StoredPicture, PageEditsPtr> WithItem(const CData& data, int index, PageItem item) {
    const CDataList& page = data.pages[size_t(index)];
    PageEdits edits = page.edits ? *page.edits : PageEdits{page.image, {}, 1, {}};
    edits.items.push_back(std::move(item));
    StoredPicture picture(RenderPage(edits));
    return {picture, std::make_shared<const PageEdits>(std::move(edits))};
}
} // namespace

class TestGuideCommands : public QObject {
    Q_OBJECT
private slots:
    void everyChangeUndoesAndRedoesExactly() {
        CData data;
        AddPage(data, SolidPicture(30, 20, Qt::red), 0, QStringLiteral("one"));
        AddPage(data, RowPicture(40, 30), 1, QStringLiteral("two"));
        AddPage(data, SolidPicture(20, 20, Qt::blue), 2, QStringLiteral("three"));
        data.nextCaptureNumber = 3;
        data.selectedIndex = 0;
        QUndoStack stack;
        std::vector<GuideState> states{StateOf(data)};
        const auto push = [&](QUndoCommand* command) {
            stack.push(command);
            states.push_back(StateOf(data));
        };

        auto [marked, markedEdits] =
            WithItem(data, 1, MakePageItem(PageItemKind::Redaction, {2, 2}, {20, 20}));
        push(new EditItemsCommand(data, nullptr, 1, marked, markedEdits));
        PageEdits cropped = *data.pages[1].edits;
        cropped.crop = QRect(0, 0, 25, 15);
        push(new CropPageCommand(data, nullptr, 1, StoredPicture(RenderPage(cropped)),
                                 std::make_shared<const PageEdits>(cropped)));
        push(new DescriptionCommand(data, nullptr, 0, QStringLiteral("first")));
        push(new MovePageCommand(data, nullptr, 2, true));
        push(new RecapturePageCommand(data, nullptr, 0,
                                      StoredPicture(SolidPicture(50, 10, Qt::yellow))));
        push(new DuplicatePageCommand(data, nullptr, 2));
        std::vector<CImage> imported{SolidPicture(8, 8, Qt::cyan), SolidPicture(9, 9, Qt::gray)};
        push(new ImportPagesCommand(data, nullptr, std::move(imported)));
        AddPage(data, SolidPicture(12, 12, Qt::magenta), data.nextCaptureNumber++,
                QStringLiteral("captured"));
        const int before = data.selectedIndex;
        data.selectedIndex = data.PageCount() - 1;
        push(new CapturePageCommand(data, nullptr, before));
        push(new DeletePageCommand(data, nullptr, 1));

        QCOMPARE(stack.count(), int(states.size()) - 1);
        // Each state is different from the one before it.
        for (size_t i = 1; i < states.size(); ++i)
            QVERIFY2(!(states[i] == states[i - 1]), qPrintable(QString::number(i)));
        for (int i = stack.count(); i > 0; --i) {
            stack.undo();
            QVERIFY2(StateOf(data) == states[size_t(i - 1)], qPrintable(QString::number(i)));
        }
        for (int i = 1; i <= stack.count(); ++i) {
            stack.redo();
            QVERIFY2(StateOf(data) == states[size_t(i)], qPrintable(QString::number(i)));
        }
    }

    void newPagesGetNumbersOfTheirOwn() {
        CData data;
        AddPage(data, SolidPicture(10, 10, Qt::red), 4, QStringLiteral("a"));
        data.nextCaptureNumber = 5;
        QUndoStack stack;
        stack.push(new DuplicatePageCommand(data, nullptr, 0));
        QCOMPARE(data.pages[1].captureNumber, 5);
        QCOMPARE(data.pages[1].description, QStringLiteral("a"));
        QCOMPARE(data.selectedIndex, 1);
        stack.undo();
        // A number once given out is not given again.
        std::vector<CImage> pictures{SolidPicture(5, 5, Qt::green)};
        stack.push(new ImportPagesCommand(data, nullptr, std::move(pictures)));
        QCOMPARE(data.pages.back().captureNumber, 6);
        QVERIFY(data.pages.back().description.isEmpty());
        QCOMPARE(data.nextCaptureNumber, 7);
    }

    void impossibleChangesAreNotKept_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("move first up") << 0;
        QTest::newRow("move last down") << 1;
        QTest::newRow("delete outside") << 2;
        QTest::newRow("import nothing") << 3;
    }
    void impossibleChangesAreNotKept() {
        QFETCH(int, kind);
        CData data;
        AddPage(data, SolidPicture(10, 10, Qt::red), 0, QStringLiteral("a"));
        AddPage(data, SolidPicture(10, 10, Qt::red), 1, QStringLiteral("b"));
        QUndoStack stack;
        const GuideState before = StateOf(data);
        if (kind == 0)
            stack.push(new MovePageCommand(data, nullptr, 0, true));
        else if (kind == 1)
            stack.push(new MovePageCommand(data, nullptr, 1, false));
        else if (kind == 2)
            stack.push(new DeletePageCommand(data, nullptr, 5));
        else
            stack.push(new ImportPagesCommand(data, nullptr, {}));
        QCOMPARE(stack.count(), 0);
        QVERIFY(StateOf(data) == before);
    }

    // A picture an undo step keeps comes back as it was even after a save
    // has written another picture over its file.
    void undoAfterSaveGivesTheOldPicture() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("g.pictra"));
        CData data;
        AddPage(data, SolidPicture(16, 16, Qt::red), 0, QStringLiteral("a"));
        data.nextCaptureNumber = 1;
        QVERIFY(WriteProject(file, data).Ok());
        CData opened;
        QVERIFY(ReadProject(file, opened).Ok());
        LoadPictures(file, opened);
        const QImage red = StateOf(opened).pages[0].picture;
        QUndoStack stack;
        stack.push(new RecapturePageCommand(opened, nullptr, 0,
                                            StoredPicture(SolidPicture(16, 16, Qt::blue))));
        ProjectSave save(file, opened);
        save.SetKeptAside(UndoPictures(stack));
        QVERIFY(save.Plan().Ok());
        QVERIFY(save.Write().Ok());
        PictureStore::Default().DropRead();
        stack.undo();
        QCOMPARE(StateOf(opened).pages[0].picture, red);
        // Saved again, the file holds it once more.
        QVERIFY(WriteProject(file, opened).Ok());
        QCOMPARE(QImage(dir.filePath(QStringLiteral("g/Capture0.bmp")))
                     .convertToFormat(QImage::Format_RGB32),
                 red);
    }
};

QTEST_MAIN(TestGuideCommands)
#include "test_guidecommands.moc"
