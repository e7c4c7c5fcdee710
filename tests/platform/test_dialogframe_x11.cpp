// The settings dialogs under a real window manager: fixed frames, as their
// templates have them (no resizing, no maximize or minimize), and wide enough
// for the whole title beside the title bar's buttons.
#include "views/cexportdlg.h"
#include "views/cmoviedlg.h"
#include "views/csizedlg.h"

#include "../e2e/foreignwindow.h"

#include <QFontDatabase>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QDialog*(QWidget*)>)

class TestDialogFrameX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
    }

    void fixedFrameWideEnoughForTheTitle_data() {
        QTest::addColumn<std::function<QDialog*(QWidget*)>>("make");
        QTest::newRow("size") << std::function<QDialog*(QWidget*)>(
            [](QWidget* p) { return new CSizeDlg(p); });
        QTest::newRow("movie") << std::function<QDialog*(QWidget*)>(
            [](QWidget* p) { return new CMovieDlg(p); });
        QTest::newRow("export") << std::function<QDialog*(QWidget*)>(
            [](QWidget* p) { return new CExportDlg(p); });
    }
    void fixedFrameWideEnoughForTheTitle() {
        QFETCH(std::function<QDialog*(QWidget*)>, make);
        // Modal over a main window, as the program runs them.
        QWidget owner;
        owner.setGeometry(100, 100, 300, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const std::unique_ptr<QDialog> dialog(make(&owner));
        dialog->setModal(true);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QString id = QString::number(dialog->winId());
        QTRY_VERIFY(RunTool("xprop", {"-id", id, "_NET_WM_ALLOWED_ACTIONS"}).contains("CLOSE"));
        // Its smallest and largest size are its size, so the window manager
        // offers neither resizing nor maximizing.
        const QString hints = QString::fromLatin1(RunTool("xprop", {"-id", id, "WM_NORMAL_HINTS"}));
        const QString size = QStringLiteral("%1 by %2").arg(dialog->width()).arg(dialog->height());
        QVERIFY2(hints.contains("minimum size: " + size) && hints.contains("maximum size: " + size),
                 qPrintable(hints));
        const QString actions =
            QString::fromLatin1(RunTool("xprop", {"-id", id, "_NET_WM_ALLOWED_ACTIONS"}));
        for (const char* refused : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT"})
            QVERIFY2(!actions.contains(QLatin1String(refused)), qPrintable(actions));
        // Nor does the dialog ask for buttons to minimize or maximize it
        // (_MOTIF_WM_HINTS: flags, functions, decorations; openbox offers
        // minimizing any dialog all the same).
        const QString motif =
            QString::fromLatin1(RunTool("xprop", {"-id", id, "_MOTIF_WM_HINTS"})).section('=', 1);
        const QStringList fields = motif.split(',');
        QCOMPARE(fields.size(), 5);
        const uint functions = fields[1].trimmed().toUInt(nullptr, 16);
        const uint decorations = fields[2].trimmed().toUInt(nullptr, 16);
        QCOMPARE(functions & 0x18u, 0u);   // MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE
        QCOMPARE(decorations & 0x60u, 0u); // MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE

        // Asked for another size, the window manager keeps the dialog's own.
        const QSize before = dialog->size();
        RunTool("xdotool", {"windowsize", id, QString::number(before.width() + 200),
                            QString::number(before.height() + 100)});
        QTest::qWait(300);
        QCOMPARE(dialog->size(), before);

        // The title in a bold title font, a little larger than the dialog's,
        // with room for an icon and a close button on either side.
        QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        title.setPointSizeF(dialog->font().pointSizeF() * 1.2);
        title.setBold(true);
        const QFontMetrics metrics(title);
        const int needed = metrics.horizontalAdvance(dialog->windowTitle()) + 4 * metrics.height();
        QVERIFY2(dialog->width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(dialog->width()).arg(needed)));
    }
};

QTEST_MAIN(TestDialogFrameX11)
#include "test_dialogframe_x11.moc"
