// Shows the balloon over a plain backdrop window, for trying it out by hand
// and for the picture in the documentation.
//   balloondemo [--tail N] [--text TEXT] [--at X,Y] [--screenshot FILE]
// Without --text the balloon shows the start-up instructions. With
// --screenshot the screen around the balloon is saved and the program ends.
#include "capture/ctutorialdlg.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
const char* const kInstructions[] = {
    "マニュアルを作りたいプログラムを起動してください。",
    "「ウィンドウ」ボタンを押しキャプチャするプログラムをセットします。",
    "この時ウィンドウの幅高さのサイズを変更できます。",
    "このフキダシを説明したい個所に移動します。",
    "このフキダシをダブルクリックすれば説明文を入力できます。",
    "このフキダシを右クリックで口の向きが変わります。",
    "「キャプチャ」ボタンでウィンドウとフキダシをキャプチャします。",
};

// Something for the balloon to point at.
class Backdrop : public QWidget {
public:
    Backdrop() { setWindowTitle(QStringLiteral("Backdrop")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xE8, 0xEC, 0xF0));
        p.fillRect(QRect(0, 0, width(), 28), QColor(0x3C, 0x5A, 0x82));
        p.setPen(Qt::white);
        p.drawText(QRect(10, 0, width() - 20, 28), Qt::AlignVCenter, QString::fromUtf8("サンプル"));
        p.setPen(QColor(0x90, 0x98, 0xA0));
        for (int y = 50; y < height() - 20; y += 30)
            p.drawRect(20, y, width() - 40, 18);
        p.fillRect(QRect(width() - 120, height() - 50, 100, 30), QColor(0x3C, 0x5A, 0x82));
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
    const QCommandLineOption shotOption("screenshot", "Save the screen around it.", "FILE");
    parser.addOptions({tailOption, textOption, atOption, shotOption});
    parser.process(app);

    QString text;
    if (parser.isSet(textOption)) {
        text = parser.value(textOption).replace(QLatin1String("\\n"), QLatin1String("\n"));
    } else {
        QStringList lines;
        for (const char* line : kInstructions)
            lines << QString::fromUtf8(line);
        text = lines.join(QLatin1Char('\n'));
    }

    Backdrop backdrop;
    const QStringList at = parser.value(atOption).split(QLatin1Char(','));
    const QPoint balloonAt(at.value(0).toInt(), at.value(1).toInt());
    backdrop.setGeometry(balloonAt.x() - 60, balloonAt.y() - 60, 520, 300);
    backdrop.show();

    CTutorialDlg balloon;
    balloon.m_nLeft = balloonAt.x();
    balloon.m_nTop = balloonAt.y();
    balloon.m_nTail = parser.value(tailOption).toInt();
    balloon.SetBalloonText(text, false);

    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        QTimer::singleShot(1500, &app, [&] {
            const QRect area =
                backdrop.frameGeometry().united(balloon.frameGeometry()).adjusted(-20, -20, 20, 20);
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
                0, area.x(), area.y(), area.width(), area.height());
            app.exit(shot.save(file) ? 0 : 1);
        });
    }
    return app.exec();
}
