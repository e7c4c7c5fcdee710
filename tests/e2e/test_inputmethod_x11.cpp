// Japanese typed through a real input method (ibus or fcitx5 with Mozc, which
// tests/e2e/with-im.sh starts): a word still being converted when the
// balloon's edit box closes, or when the page list's label editor ends, is
// committed into the text, and the input method's candidate window goes with
// the box instead of floating over the target.
#include "data/cdata.h"
#include "views/cnameview.h"
#include "views/ctutorialdlg.h"
#include "xdotool.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {
void doubleClickAt(QPoint p) {
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "--repeat", "2",
             "--delay", "80", "1"});
}

QString Output(const char* program, const QStringList& args) {
    QProcess p;
    p.start(QString::fromLatin1(program), args);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The windows the X server shows now, of every program.
QSet<QString> VisibleWindows() {
    const QStringList ids = Output("xdotool", {"search", "--onlyvisible", "--name", ""})
                                .split(u'\n', Qt::SkipEmptyParts);
    return QSet<QString>(ids.begin(), ids.end());
}

// What the input method last showed as composition in each widget.
class PreeditWatch : public QObject {
public:
    QHash<QObject*, QString> preedit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            preedit[watched] = static_cast<QInputMethodEvent*>(event)->preeditString();
        return QObject::eventFilter(watched, event);
    }
};

bool IsKanaOrKanji(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x3040)
            return false;
    return true;
}
} // namespace

class TestInputMethodX11 : public QObject {
    Q_OBJECT
    PreeditWatch watch;

    // Types "kakunin" and space twice into the focused widget: the first space
    // converts the word, the second opens the candidate window. Returns the
    // word shown and the windows that appeared meanwhile.
    void compose(QObject* target, QString& word, QSet<QString>& candidates) {
        // The input method takes over a newly focused widget a moment later:
        // "a" is typed (and taken back) until it shows as a composition there;
        // on a loaded machine (the sanitizer build beside other tests) that
        // has been seen to take more than 15 s.
        bool composing = false;
        for (int attempt = 0; attempt < 30 && !composing; ++attempt) {
            watch.preedit.remove(target);
            xdotool({"type", "a"});
            composing = QTest::qWaitFor(
                [&] { return watch.preedit.value(target) == QString::fromUtf8("あ"); }, 1500);
            xdotool({"key", "BackSpace"});
        }
        QVERIFY2(composing, "the input method does not compose in the widget");
        QTRY_VERIFY(watch.preedit.value(target).isEmpty());
        const QSet<QString> before = VisibleWindows();
        watch.preedit.remove(target);
        xdotool({"type", "--delay", "60", "kakunin"});
        xdotool({"key", "--delay", "300", "space", "space"});
        QTRY_VERIFY_WITH_TIMEOUT(IsKanaOrKanji(word = watch.preedit.value(target)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!(candidates = VisibleWindows() - before).isEmpty(), 10000);
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
        QVERIFY2(!qEnvironmentVariableIsEmpty("PICTRA_INPUT_METHOD"),
                 "run under tests/e2e/with-im.sh");
        qApp->installEventFilter(&watch);
    }

    void init() { theData = CData(); }

    void balloonCommitsTheWord_data() {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("double-click on the balloon") << true;
        // What the commit step and the capture do with the edit box's text.
        QTest::newRow("data exchange") << false;
    }
    void balloonCommitsTheWord() {
        QFETCH(bool, byDoubleClick);
        CTutorialDlg balloon;
        balloon.m_nLeft = 300;
        balloon.m_nTop = 300;
        balloon.SetBalloonText(QString(), false); // 100 x 30
        QVERIFY(QTest::qWaitForWindowExposed(&balloon));
        doubleClickAt({350, 315});
        QPlainTextEdit* edit = balloon.EditBox();
        QTRY_VERIFY(edit->isVisible());
        QTRY_VERIFY(edit->hasFocus());
        // The edit layout is 300 x 130 with the box at (10, 10); its right
        // part beyond the box is the balloon's body.
        const QPoint body(300 + 280, 300 + 60);

        QString word;
        QSet<QString> candidates;
        compose(edit, word, candidates);
        if (QTest::currentTestFailed())
            return;
        if (byDoubleClick) {
            doubleClickAt(body);
            QTRY_VERIFY(!edit->isVisible());
            QCOMPARE(balloon.m_lines, QStringList{word});
        } else {
            QVERIFY(balloon.UpdateData(true));
        }
        QCOMPARE(balloon.m_strEdit, word);
        QTRY_VERIFY2((VisibleWindows() & candidates).isEmpty(),
                     "the candidate window is still shown");

        // Nothing is left of the conversion when the box opens again.
        if (byDoubleClick) {
            doubleClickAt({350, 315});
            QTRY_VERIFY(edit->isVisible());
        }
        QCOMPARE(edit->toPlainText(), word);
        QVERIFY(edit->document()->firstBlock().layout()->preeditAreaText().isEmpty());
    }

    void labelEditorCommitsTheWord() {
        for (int i = 0; i < 2; ++i)
            theData.pages.emplace_back(CImage(), i, QStringLiteral("page %1").arg(i));
        theData.selectedIndex = 0;
        CNameView view(nullptr);
        view.setGeometry(200, 200, 600, 200);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&view, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = view.findChild<QLineEdit*>()) && editor->hasFocus());
        editor->selectAll();
        QString word;
        QSet<QString> candidates;
        compose(editor, word, candidates);
        if (QTest::currentTestFailed())
            return;

        // A click on the other row ends the edit; at its right end, away from
        // the candidate window below the word.
        const QRect row1 = view.visualItemRect(view.topLevelItem(1));
        const QPoint click =
            view.viewport()->mapToGlobal(QPoint(view.viewport()->width() - 20, row1.center().y()));
        xdotool(
            {"mousemove", QString::number(click.x()), QString::number(click.y()), "click", "1"});
        QTRY_VERIFY(!view.findChild<QLineEdit*>() || !view.findChild<QLineEdit*>()->isVisible());
        QCOMPARE(theData.pages[0].description, word);
        QCOMPARE(view.topLevelItem(0)->text(0), word);
        QTRY_VERIFY2((VisibleWindows() & candidates).isEmpty(),
                     "the candidate window is still shown");
    }
};

QTEST_MAIN(TestInputMethodX11)
#include "test_inputmethod_x11.moc"
