// Inside the platform layer only: the text sizes of table cells and column labels.
// The toolkit's sizes count the height of the text in pixels, so that an 11-point text
// fits a 16-pixel row with its accents; Qt's points would draw it a third taller.
#pragma once

#include <QFont>

#include <algorithm>

inline void PlatPoliceTaille(QFont& Police, int Taille) {
    Police.setPixelSize(std::max(1, Taille));
}

inline int PlatPoliceTailleDe(const QFont& Police) {
    return Police.pixelSize() > 0 ? Police.pixelSize() : Police.pointSize();
}
