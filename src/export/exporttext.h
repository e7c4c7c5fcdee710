#pragma once

#include <QString>

// User text (titles, descriptions) put into the one-file formats as text,
// never as markup.

// For HTML text and attribute values: & < > " ' as character references.
QString HtmlText(const QString& text);

// For one line of CommonMark text: every character that could start or end
// markup (emphasis, links, code, HTML, entities, headings, lists, tables,
// line-break backslashes) is escaped with a backslash, and a line made only
// of spaces keeps them as non-breaking spaces, so that the line reads back
// exactly as it was typed.
QString MarkdownText(const QString& line);

// A relative file path as a link destination: percent-encoded UTF-8 except
// letters, digits, "-._~" and the "/" between folders, so that it works the
// same on every Markdown renderer.
QString LinkPath(const QString& relativePath);
