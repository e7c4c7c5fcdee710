#pragma once

#include "export/moviefile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;

// The choice of how a movie's frames are stored: full uncompressed frames
// ("DIB ", the preset) or Motion JPEG ("MJPG") with a quality. Controls carry
// object names for tests: "compressor", "quality".
class CCompressorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCompressorDlg(const MovieCompressor& preset, QWidget* parent = nullptr);

    MovieCompressor Choice() const;

private:
    void UpdateQuality();

    QComboBox* m_compressor;
    QLabel* m_qualityLabel;
    QSpinBox* m_quality;
};

// Shows the dialog, preset with choice; on OK stores the choice there and
// returns true. Cancel returns false and leaves choice as it was.
bool ChooseCompressor(QWidget* owner, MovieCompressor& choice);

// Tests answer the choice instead of a user: the hook gets the preset, may
// change it and returns true for OK. nullptr restores the dialog; returns the
// previous hook.
using CompressorChoiceHook = bool (*)(MovieCompressor& choice);
CompressorChoiceHook SetCompressorChoiceHook(CompressorChoiceHook hook);
