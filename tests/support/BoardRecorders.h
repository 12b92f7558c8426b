// What the board window tests hand the window or hang on it: a sound output
// that records what it was asked to play instead of playing it, and a
// recorder of the regions a widget repaints.
#pragma once

#include "platform/sound/SoundBank.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>

namespace tiraluk::test {

struct RecordingOutput : SoundOutput {
    QStringList played;  // resource names, upper case; "<alert>" for the bell
    void playWave(const QString& name, const QByteArray&) override { played << name; }
    void playDefaultAlert() override { played << QStringLiteral("<alert>"); }
};

// Install with widget->installEventFilter(&recorder).
struct PaintRecorder : QObject {
    QRegion painted;
    int events = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++events;
        }
        return false;
    }
};

}  // namespace tiraluk::test
