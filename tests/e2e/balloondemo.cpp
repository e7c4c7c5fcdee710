// Shows the balloon over a plain backdrop window, for trying it out by hand
// and for the picture in the documentation.
//   balloondemo [--tail N] [--text TEXT] [--at X,Y] [--backdrop X,Y] [--screenshot FILE]
//               [--english]
// Without --text the balloon shows the start-up instructions. With
// --screenshot the screen around the balloon is saved and the program ends.
// --aim puts the tip of the tail on the backdrop's button.
#include "app/cmainframe.h"
#include "capture/balloongeometry.h"
#include "views/ctutorialdlg.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
// Something for the balloon to point at, with its texts in Japanese or, with
// --english, in English.
class Backdrop : public QWidget {
public:
    explicit Backdrop(bool english)
        : m_title(english ? QStringLiteral("Sample") : QString::fromUtf8("サンプル")),
          m_button(english ? QStringLiteral("Save") : QString::fromUtf8("保存")) {
        setWindowTitle(m_title);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xE8, 0xEC, 0xF0));
        p.fillRect(QRect(0, 0, width(), 28), QColor(0x3C, 0x5A, 0x82));
        p.setPen(Qt::white);
        p.drawText(QRect(10, 0, width() - 20, 28), Qt::AlignVCenter, m_title);
        p.setPen(QColor(0x90, 0x98, 0xA0));
        for (int y = 50; y < height() - 20; y += 30)
            p.drawRect(20, y, width() - 40, 18);
        p.fillRect(buttonRect(size()), QColor(0x3C, 0x5A, 0x82));
        p.setPen(Qt::white);
        p.drawText(buttonRect(size()), Qt::AlignCenter, m_button);
    }

private:
    QString m_title, m_button;

public:
    static QRect buttonRect(QSize size) {
        return {size.width() - 120, size.height() - 50, 100, 30};
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption tailOption("tail", "Tail direction 0 to 4.", "N", "0");
    const QCommandLineOption textOption("text", "Balloon text (\\n breaks lines).", "TEXT");
    const QCommandLineOption atOption("at", "Balloon position.", "X,Y", "100,200");
    const QCommandLineOption backdropOption("backdrop", "Backdrop position.", "X,Y");
    const QCommandLineOption aimOption("aim", "Put the tail's tip on the button.");
    const QCommandLineOption shotOption("screenshot", "Save the screen around it.", "FILE");
    const QCommandLineOption englishOption("english", "The backdrop's texts in English.");
    parser.addOptions(
        {tailOption, textOption, atOption, backdropOption, aimOption, shotOption, englishOption});
    parser.process(app);

    QString text;
    if (parser.isSet(textOption)) {
        text = parser.value(textOption).replace(QLatin1String("\\n"), QLatin1String("\n"));
    } else {
        text = StartupInstructions();
    }

    auto point = [&](const QCommandLineOption& option) {
        const QStringList xy = parser.value(option).split(QLatin1Char(','));
        return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
    };
    const QPoint balloonAt = point(atOption);
    Backdrop backdrop(parser.isSet(englishOption));
    backdrop.move(parser.isSet(backdropOption) ? point(backdropOption)
                                               : balloonAt - QPoint(60, 60));
    backdrop.resize(520, 300);
    backdrop.show();

    CTutorialDlg balloon;
    balloon.m_nLeft = balloonAt.x();
    balloon.m_nTop = balloonAt.y();
    balloon.m_nTail = parser.value(tailOption).toInt();
    balloon.SetBalloonText(text, false);
    if (parser.isSet(aimOption)) {
        if (!QTest::qWaitForWindowExposed(&backdrop))
            return 1;
        const QPoint button = backdrop.mapToGlobal(Backdrop::buttonRect(backdrop.size()).center());
        const QPoint tip =
            BalloonShapeFor(balloon.m_nTail, balloon.m_nTextWidth, balloon.m_nTextHeight).points[0];
        balloon.m_nLeft = button.x() - tip.x();
        balloon.m_nTop = button.y() - tip.y();
        balloon.SetBalloonText(text, false);
    }

    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        QTimer::singleShot(1500, &app, [&] {
            const QRect area = backdrop.frameGeometry().united(balloon.frameGeometry());
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
                0, area.x(), area.y(), area.width(), area.height());
            app.exit(shot.save(file) ? 0 : 1);
        });
    }
    return app.exec();
}
