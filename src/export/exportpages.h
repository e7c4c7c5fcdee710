#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

class CData;

// What the writers of the one-file formats read of a guide's pages. Every
// one of them reaches a page's picture through ExportPagePicture alone, so
// that where pictures come from can change in this one place.

// The picture of page index (0 to page count - 1), shared, not copied; null
// when the page has none or it cannot be read. Read from its file through the
// picture store when the store does not hold it. May be called on any thread
// while the guide is in use by the export (it does not change meanwhile).
QImage ExportPagePicture(const CData& data, int index);
// The size of that picture without reaching its pixels; empty when none.
QSize ExportPageSize(const CData& data, int index);

// The lines of a page's description: the stored line breaks ("<br />", also
// written "<br>" or "<br/>", in any case) and real line ends split it; every
// other character is text. An empty description has no lines.
QStringList DescriptionLines(const QString& description);

// The size a picture of size `picture` takes inside `box`, proportions kept,
// as large as fits (at least 1 x 1). An empty box leaves the picture's size.
QSize FitSize(QSize picture, QSize box);
// Where a picture of size `picture` lies when it is fitted into a frame of
// size `frame` and centred (letterboxed). With even, the rectangle's corner
// and size are even numbers (what 4:2:0 colour planes need), and the frame's
// size must be even too.
QRect LetterboxRect(QSize picture, QSize frame, bool even);

// The picture scaled smoothly to `size` as 24-bit RGB (the picture itself when
// it has that size already); null when it cannot be made.
QImage ScaledRgb(const QImage& picture, QSize size);

// The message for a page whose picture (index from 0) could not be made.
QString PagePictureFailure(int index);

// Memory a picture of width x height takes at 4 bytes a pixel, the unit the
// writers budget their pictures in flight by.
int64_t PictureBytes(QSize size);
