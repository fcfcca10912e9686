#pragma once
// Clicks on the valid map editor's digit, as the user lights and puts out its bars.
#include "editors/forms/vmedit.h"
#include "editors/kit/pictureview.h"
#include "editors/vmeditrules.h"

#include <QtTest>

// Clicks the middle of the bar with this bit.
inline void ClickBar(TVMForm& f, uint8_t bit) {
    for (const SegmentShape& s : DigitShapes())
        if (s.Bit == bit)
            QTest::mouseClick(f.imgDigit, Qt::LeftButton, {},
                              QPoint(s.Left - TVMForm::DigitLeft + s.Width / 2,
                                     s.Top - TVMForm::DigitTop + s.Height / 2));
}
