#pragma once

#include <QImage>

class QGraphicsEffect;

// `src` drawn with `effect` into a transparent ARGB32 image enlarged by `extent`
// pixels on every side (0 or more); with 0 the effect is clipped at the picture's
// border. Takes ownership of `effect`. A null `src` gives a null image, a null
// `effect` gives `src` unchanged. Needs a QApplication and the GUI thread.
QImage applyEffectToPics(const QImage &src, QGraphicsEffect *effect, int extent);
