// The page list and the page image view side by side, as the main window holds
// them: rows, click selection, the context menu's delete, label editing, and
// the picture with its scroll range.
#include "data/cdata.h"
#include "data/guidedocument.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "guidefixture.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <thread>

namespace {
// Every pixel tells where it is: red and green are x and y modulo 256, blue
// their multiples of 256.
QRgb positionColour(int x, int y) {
    return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
}

CImage positionPicture(int w, int h) {
    CImage image;
    image.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.image().setPixel(x, y, positionColour(x, y));
    return image;
}

const QRgb kColours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};

// Pages "A", "B", "C" with capture numbers 0, 1, 2, each a picture of its own
// colour and width.
void threePages() {
    theData = CData();
    for (int i = 0; i < 3; ++i)
        theData.pages.emplace_back(SolidPicture(60 + 10 * i, 40, kColours[i]), i,
                                   QString(QChar(u'A' + i)));
}

QStringList rowTexts(const CNameView& list, int column) {
    QStringList result;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        result << list.topLevelItem(i)->text(column);
    return result;
}

QStringList descriptions() {
    QStringList result;
    for (const CDataList& page : theData.pages)
        result << page.description;
    return result;
}

// Chooses the first item of the next popup menu once it is up, and reports
// what the menu showed. Gives up after a few seconds so no test hangs.
void chooseFromNextMenu(QStringList* shown) {
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++*tries > 300)
                poll->deleteLater();
            return;
        }
        poll->stop();
        poll->deleteLater();
        for (QAction* action : menu->actions())
            *shown << action->text();
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start(10);
}
} // namespace

class TestViews : public QObject {
    Q_OBJECT
    std::unique_ptr<GuideDocument> m_doc;
    std::unique_ptr<QSplitter> m_window;
    CNameView* m_list = nullptr;
    CPictraView* m_image = nullptr;

    QPoint rowCentre(int row) const {
        return m_list->visualItemRect(m_list->topLevelItem(row)).center();
    }
    QPoint belowLastRow() const {
        const QRect last =
            m_list->visualItemRect(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
        return QPoint(last.center().x(), last.bottom() + 20);
    }
    QImage pane() const { return m_image->viewport()->grab().toImage(); }
    QRgb background() const { return m_image->viewport()->palette().color(QPalette::Base).rgb(); }
    bool paneIsBlank() const {
        const QImage shown = pane();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != background())
                    return false;
        return true;
    }
    void rightClickMenu(const QPoint& at) {
        QTest::mousePress(m_list->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_list->viewport()->mapToGlobal(at));
        // The menu takes the mouse: the release goes to it, not to the list.
        QApplication::sendEvent(m_list->viewport(), &event);
    }

private slots:
    void init() {
        theData = CData();
        m_doc = std::make_unique<GuideDocument>();
        m_window = std::make_unique<QSplitter>(Qt::Vertical);
        m_list = new CNameView(m_doc.get(), m_window.get());
        m_image = new CPictraView(m_doc.get(), m_window.get());
        m_window->resize(300, 500);
        m_window->setSizes({200, 300});
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_doc->InitialUpdateAllViews();
    }
    void cleanup() {
        m_window.reset();
        m_doc.reset();
    }

    void rowsShowEveryPageAsStored() {
        QCOMPARE(m_list->topLevelItemCount(), 0); // an empty guide: headers only
        QCOMPARE(m_list->columnCount(), 2);
        QCOMPARE(m_list->headerItem()->text(0), QString::fromUtf8("説明"));
        QCOMPARE(m_list->headerItem()->text(1), QString::fromUtf8("画像"));

        theData.pages.emplace_back(CImage(), 0, QStringLiteral("first"));
        theData.pages.emplace_back(CImage(), 12, QStringLiteral("line one<br />line two"));
        theData.pages.emplace_back(CImage(), -3, QString());
        theData.selectedIndex = 1;
        m_list->setColumnWidth(0, 99); // the user's widths give way at every rebuild
        m_doc->UpdateAllViews();

        QCOMPARE(rowTexts(*m_list, 0), QStringList({"first", "line one<br />line two", QString()}));
        QCOMPARE(rowTexts(*m_list, 1), QStringList({"0", "12", "-3"}));
        QCOMPARE(m_list->columnWidth(0), 230);
        QCOMPARE(m_list->columnWidth(1), 40);
        QCOMPARE(m_list->selectedItems(), QList<QTreeWidgetItem*>{m_list->topLevelItem(1)});
        QCOMPARE(m_list->currentItem(), m_list->topLevelItem(1));

        theData.selectedIndex = 3; // no such page: no row selected
        m_doc->UpdateAllViews();
        QVERIFY(m_list->selectedItems().isEmpty());
    }

    void clicksSelect() {
        threePages();
        m_doc->UpdateAllViews();
        QSignalSpy selections(m_list, &CNameView::SelectionChanged);

        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QCOMPARE(theData.selectedIndex, 2);
        QCOMPARE(selections.size(), 1);
        QCOMPARE(pane().pixel(5, 5), kColours[2]);
        // A click that selects a row does not also start editing it.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!m_list->viewport()->findChild<QLineEdit*>());

        // Below the last row nothing changes, whatever the control highlights.
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, belowLastRow());
        QCOMPARE(theData.selectedIndex, 2);
        QCOMPARE(selections.size(), 1);

        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QCOMPARE(theData.selectedIndex, 0);
        QCOMPARE(pane().pixel(5, 5), kColours[0]);
        QVERIFY(!m_doc->IsModified());
    }

    // The row the keys move the highlight to is the selected page: the
    // picture and the commands follow it.
    void keysSelect_data() {
        QTest::addColumn<int>("start"); // row clicked first, -1 for none
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("end") << 0 << int(Qt::Key_End) << 2;
        QTest::newRow("home") << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("up at the top") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("down at the bottom") << 2 << int(Qt::Key_Down) << 2;
        QTest::newRow("down with nothing selected") << -1 << int(Qt::Key_Down) << 0;
    }
    void keysSelect() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, selected);
        threePages();
        m_doc->UpdateAllViews();
        if (start >= 0)
            QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(start));
        QSignalSpy selections(m_list, &CNameView::SelectionChanged);
        QTest::keyClick(m_list, Qt::Key(key));
        QCOMPARE(m_list->currentItem(), m_list->topLevelItem(selected));
        QCOMPARE(theData.selectedIndex, selected);
        QCOMPARE(selections.size(), selected == start ? 0 : 1);
        QCOMPARE(pane().pixel(5, 5), kColours[selected]);
        QVERIFY(!m_doc->IsModified());
        // Commands act on the highlighted row: F2 edits it.
        QTest::keyClick(m_list, Qt::Key_F2);
        QTRY_VERIFY(m_list->viewport()->findChild<QLineEdit*>());
        QCOMPARE(m_list->EditIndex(), selected);
    }

    // The context menu's "画像消去(&D)", and the Delete key that does the same.
    void deletePage_data() {
        QTest::addColumn<int>("clicked"); // row clicked last, -1 for none
        QTest::addColumn<int>("how");     // 0: menu on the row, 1: menu below the rows, 2: key
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selectedRow"); // -1: none
        QTest::newRow("middle") << 1 << 0 << QStringList{"A", "C"} << 1;
        QTest::newRow("last") << 2 << 0 << QStringList{"A", "B"} << -1;
        QTest::newRow("menu below the rows deletes the page clicked last")
            << 0 << 1 << QStringList{"B", "C"} << 0;
        QTest::newRow("no page selected") << -1 << 1 << QStringList{"A", "B", "C"} << -1;
        QTest::newRow("middle, Delete key") << 1 << 2 << QStringList{"A", "C"} << 1;
        QTest::newRow("last, Delete key") << 2 << 2 << QStringList{"A", "B"} << -1;
        QTest::newRow("no page selected, Delete key")
            << -1 << 2 << QStringList{"A", "B", "C"} << -1;
    }
    void deletePage() {
        QFETCH(int, clicked);
        QFETCH(int, how);
        QFETCH(QStringList, left);
        QFETCH(int, selectedRow);
        threePages();
        m_doc->UpdateAllViews();
        if (clicked >= 0)
            QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(clicked));
        pane(); // the selected page's picture sets the scroll range
        const QSize shownRange = m_image->GetTotalSize();
        if (how == 2) {
            QTest::keyClick(m_list, Qt::Key_Delete);
        } else {
            QStringList shown;
            chooseFromNextMenu(&shown);
            rightClickMenu(how == 1 ? belowLastRow() : rowCentre(clicked));
            QCOMPARE(shown, QStringList{QString::fromUtf8("画像消去(&D)")});
        }
        QCOMPARE(descriptions(), left);
        QCOMPARE(rowTexts(*m_list, 0), left);
        QVERIFY(m_doc->IsModified()); // also when nothing was removed
        // setFocus lands even while the window is not the active one.
        QTRY_COMPARE(m_list->window()->focusWidget(), static_cast<QWidget*>(m_list));
        if (selectedRow >= 0) {
            QCOMPARE(m_list->selectedItems(),
                     QList<QTreeWidgetItem*>{m_list->topLevelItem(selectedRow)});
            QCOMPARE(pane().pixel(5, 5),
                     theData.pages[size_t(selectedRow)].image.Pixels().image().pixel(0, 0));
        } else {
            QVERIFY(m_list->selectedItems().isEmpty());
            QVERIFY(paneIsBlank());
            QCOMPARE(m_image->GetTotalSize(), shownRange);
        }
        // With a modifier the key is not the delete command.
        const int count = theData.PageCount();
        QTest::keyClick(m_list, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(theData.PageCount(), count);
    }

    void labelEdit_data() {
        QTest::addColumn<bool>("byClick"); // a click on the selected row, or F2
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new text") << false << "a<br />b" << int(Qt::Key_Return) << "a<br />b";
        QTest::newRow("new text, click") << true << "clicked" << int(Qt::Key_Return) << "clicked";
        QTest::newRow("empty text") << false << "" << int(Qt::Key_Return) << "B";
        QTest::newRow("cancelled") << false << "never" << int(Qt::Key_Escape) << "B";
    }
    void labelEdit() {
        QFETCH(bool, byClick);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, stored);
        threePages();
        m_doc->UpdateAllViews();
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QSignalSpy updates(m_doc.get(), &GuideDocument::UpdateRequested);
        if (byClick) {
            QTest::qWait(QApplication::doubleClickInterval() + 50); // not a double click
            QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(1));
        } else {
            QTest::keyClick(m_list, Qt::Key_F2);
        }
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = m_list->viewport()->findChild<QLineEdit*>()) != nullptr);
        QCOMPARE(editor->text(), QStringLiteral("B"));
        QCOMPARE(m_list->EditIndex(), 1);
        editor->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key(key));
        QTRY_VERIFY(!m_list->viewport()->findChild<QLineEdit*>()); // the edit has ended

        QCOMPARE(descriptions(), QStringList({"A", stored, "C"}));
        QCOMPARE(rowTexts(*m_list, 0), QStringList({"A", stored, "C"}));
        QCOMPARE(m_doc->IsModified(), stored != QStringLiteral("B"));
        QCOMPARE(updates.size(), 0); // only this list shows descriptions
    }

    void paneScrollsOverThePicture() {
        // After the initial update of an empty guide: blank, 1000 by 1000.
        QCOMPARE(m_image->GetTotalSize(), QSize(1000, 1000));
        QCOMPARE(m_image->GetPageSize(), QSize(100, 100));
        QCOMPARE(m_image->GetLineSize(), QSize(10, 10));
        QVERIFY(paneIsBlank());
        QCOMPARE(m_image->horizontalScrollBar()->maximum(), 1000 - m_image->viewport()->width());

        theData.pages.emplace_back(positionPicture(1280, 800), 0, QStringLiteral("big"));
        theData.selectedIndex = 0;
        m_doc->UpdateAllViews();
        pane();
        QCOMPARE(m_image->GetTotalSize(), QSize(1280, 800));
        QCOMPARE(m_image->GetPageSize(), QSize(128, 80));
        QCOMPARE(m_image->GetLineSize(), QSize(12, 8));
        QCOMPARE(m_image->horizontalScrollBar()->pageStep(), 128);
        QCOMPARE(m_image->verticalScrollBar()->singleStep(), 8);
        QCOMPARE(m_image->horizontalScrollBar()->maximum(), 1280 - m_image->viewport()->width());
        QCOMPARE(m_image->verticalScrollBar()->maximum(), 800 - m_image->viewport()->height());
        QCOMPARE(pane().pixel(0, 0), positionColour(0, 0));

        m_image->horizontalScrollBar()->setValue(200);
        m_image->verticalScrollBar()->setValue(100);
        QImage shown = pane();
        QCOMPARE(shown.pixel(0, 0), positionColour(200, 100));
        QCOMPARE(shown.pixel(37, 11), positionColour(237, 111));

        // Scrolled to the far corner the picture's last pixel is in the pane's.
        m_image->horizontalScrollBar()->setValue(m_image->horizontalScrollBar()->maximum());
        m_image->verticalScrollBar()->setValue(m_image->verticalScrollBar()->maximum());
        shown = pane();
        QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1), positionColour(1279, 799));
    }

    void smallPictureAtTopLeft() {
        theData.pages.emplace_back(SolidPicture(50, 40, qRgb(10, 20, 30)), 0, QStringLiteral("s"));
        theData.selectedIndex = 0;
        m_doc->UpdateAllViews();
        const QImage shown = pane();
        QCOMPARE(shown.pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(shown.pixel(49, 39), qRgb(10, 20, 30));
        QCOMPARE(shown.pixel(50, 10), background());
        QCOMPARE(shown.pixel(10, 40), background());
        QTRY_VERIFY(!m_image->horizontalScrollBar()->isVisible());
        QVERIFY(!m_image->verticalScrollBar()->isVisible());
        QCOMPARE(m_image->horizontalScrollBar()->maximum(), 0);
    }

    void nothingDrawnWithoutPictureOrDocument() {
        theData.pages.emplace_back(CImage(), 0, QStringLiteral("no picture"));
        theData.pages.emplace_back(SolidPicture(300, 200, qRgb(9, 9, 9)), 1, QStringLiteral("p"));
        theData.selectedIndex = 1;
        m_doc->UpdateAllViews();
        pane();
        QCOMPARE(m_image->GetTotalSize(), QSize(300, 200));

        theData.selectedIndex = 0; // a page without a picture: blank, range kept
        m_doc->UpdateAllViews();
        QVERIFY(paneIsBlank());
        QCOMPARE(m_image->GetTotalSize(), QSize(300, 200));

        theData.selectedIndex = -1;
        m_doc->UpdateAllViews();
        QVERIFY(paneIsBlank());

        // A view without a document draws nothing, whatever is selected.
        theData.selectedIndex = 1;
        CPictraView orphan(nullptr);
        orphan.resize(200, 200);
        const QImage shown = orphan.viewport()->grab().toImage();
        QCOMPARE(shown.pixel(5, 5), orphan.viewport()->palette().color(QPalette::Base).rgb());
    }

    // Pictures still in their files: the rows say they are coming (or could
    // not be read, or found no memory); the pane says so until the picture is
    // read, then shows it.
    void picturesInFilesAreMarkedUntilRead() {
        class Files : public DiskPictureFiles {
        public:
            PictureRead Read(const QString& file, CImage& image, FileStamp& stamp) override {
                if (file.endsWith(QLatin1String("Capture2.bmp")))
                    return PictureRead::NoMemory;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return DiskPictureFiles::Read(file, image, stamp);
            }
        };
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Marks.pictra"));
        threePages();
        theData.pages.emplace_back(SolidPicture(10, 10, Qt::white), 3, QStringLiteral("D"));
        QVERIFY(WriteProject(project, theData).Ok());
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Marks/Capture3.bmp"))));
        const auto before = PictureStore::Default().Files();
        PictureStore::Default().SetFiles(std::make_shared<Files>());
        PictureStore::Default().DropRead();
        theData = CData();
        QVERIFY(ReadProject(project, theData).Ok());
        LoadPictures(project, theData);
        m_doc->UpdateAllViews();
        const QString coming = QString::fromUtf8("画像を読み込んでいます");
        QCOMPARE(m_list->topLevelItem(0)->toolTip(1), coming);
        QCOMPARE(m_list->topLevelItem(2)->toolTip(1), coming);
        QCOMPARE(m_list->topLevelItem(3)->toolTip(1), QString::fromUtf8("画像を読み込めません"));
        QCOMPARE(rowTexts(*m_list, 1), QStringList({"0", "1", "2", "3"})); // the texts stay

        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QCOMPARE(theData.selectedIndex, 0);
        QVERIFY(!paneIsBlank()); // the words "reading"
        QVERIFY(pane().pixel(5, 5) != kColours[0]);
        QTRY_COMPARE(pane().pixel(5, 5), kColours[0]);
        QTRY_VERIFY(m_list->topLevelItem(0)->toolTip(1).isEmpty());

        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTRY_COMPARE(m_list->topLevelItem(2)->toolTip(1),
                     QString::fromUtf8("メモリが足りないため、画像を読み込めません"));
        QVERIFY(!paneIsBlank()); // says why, rather than nothing
        QVERIFY(pane().pixel(5, 5) != kColours[2]);
        PictureStore::Default().SetFiles(before);
    }
};

QTEST_MAIN(TestViews)
#include "test_views.moc"
