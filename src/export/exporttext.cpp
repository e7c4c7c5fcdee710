#include "export/exporttext.h"

#include <QByteArray>

QString HtmlText(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString MarkdownText(const QString& line) {
    // ASCII punctuation that means something to CommonMark or to the common
    // extensions (tables, strike-through, pandoc's super- and subscripts and
    // maths); "," ";" ":" "?" "/" "@" "%" and quotes mean nothing there.
    static const QLatin1String special("\\`*_{}[]<>()#+-.!|~&^$=");
    QString out;
    out.reserve(line.size() + line.size() / 4);
    bool onlySpaces = true;
    for (const QChar c : line) {
        if (c.unicode() < 128 && special.contains(c))
            out += u'\\';
        out += c;
        onlySpaces = onlySpaces && (c == u' ' || c == u'\t');
    }
    // Leading spaces or a tab would make an indented code block, trailing
    // ones a line break: keep the spaces as spaces that are not white space.
    int lead = 0;
    while (lead < out.size() && (out[lead] == u' ' || out[lead] == u'\t'))
        ++lead;
    int trail = 0;
    while (trail < out.size() - lead &&
           (out[out.size() - 1 - trail] == u' ' || out[out.size() - 1 - trail] == u'\t'))
        ++trail;
    if (onlySpaces)
        trail = 0;
    QString kept = out.mid(lead, out.size() - lead - trail);
    const auto nbsp = [](const QString& spaces) {
        QString n;
        for (const QChar c : spaces)
            n += c == u'\t' ? QStringLiteral("\u00a0\u00a0\u00a0\u00a0") : QStringLiteral("\u00a0");
        return n;
    };
    return nbsp(out.left(lead)) + kept + nbsp(out.right(trail));
}

QString LinkPath(const QString& relativePath) {
    return QString::fromLatin1(relativePath.toUtf8().toPercentEncoding("/"));
}
