// Image strings on pixels: placement, cropping, nine-patch corners, mask, fade, tiling, tint.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include "UiTestSupport.h"

namespace {

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
        // 20x20: a red 4-pixel frame around green, a blue pixel column at x=10.
        QImage img(20, 20, QImage::Format_ARGB32);
        img.fill(Qt::green);
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                if (i < 4 || j < 4 || i >= 16 || j >= 16) img.setPixelColor(i, j, Qt::red);
        for (int j = 4; j < 16; ++j) img.setPixelColor(10, j, Qt::blue);
        path = dir.filePath("frame.png");
        ASSERT_TRUE(img.save(path));
        canvas = QImage(100, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
    }
    // Draws the image string over the whole canvas, passing the same rectangle twice; colour,
    // level and flag go straight through, and only the tint test sets flag to 1. The painter ends
    // when it goes out of scope, so the canvas can be read once this returns.
    bool Draw(const QString& s, DWORD colour = 0, int level = 255, int flag = 0) {
        QPainter p(&canvas);
        const QRect rc(0, 0, 100, 60);
        return CRenderEngine::DrawImageString(p, nullptr, rc, rc, s, colour, level, flag);
    }
    QColor At(int x, int y) const { return canvas.pixelColor(x, y); }
    QTemporaryDir dir;
    QString path;
    QImage canvas;
};

// Dest '10,10,30,30' is 20x20, so the image lands at 1:1: canvas (11,11) is image (1,1) on the red
// frame, and canvas (20,15) is image (10,5) on the blue column.
TEST_F(Render, DestAndSourcePlaceAndCrop) {
    ASSERT_TRUE(Draw(QString("file='%1' dest='10,10,30,30'").arg(path)));
    EXPECT_EQ(At(11, 11), QColor(Qt::red));
    EXPECT_EQ(At(20, 15), QColor(Qt::blue));
    EXPECT_EQ(At(35, 35), QColor(Qt::black));  // outside dest
    canvas.fill(Qt::black);
    // Source '4,4,16,16' takes only the 12x12 green middle and stretches it over the canvas, so
    // even the corner pixel comes out green.
    ASSERT_TRUE(Draw(QString("file='%1' source='4,4,16,16'").arg(path)));
    EXPECT_EQ(At(2, 2), QColor(Qt::green));  // the frame was cut away
}

// With 4-pixel corners on a 100x60 stretch, the borders cover x 0..3 and 96..99 and the bottom
// rows 56..59. Only the middle stretches.
TEST_F(Render, NinePatchKeepsCornersAndCanLeaveAHole) {
    ASSERT_TRUE(Draw(QString("file='%1' corner='4,4,4,4'").arg(path)));
    // Borders stay 4 pixels wide on a 100x60 stretch.
    EXPECT_EQ(At(3, 30), QColor(Qt::red));
    EXPECT_EQ(At(4, 30), QColor(Qt::green));
    EXPECT_EQ(At(95, 30), QColor(Qt::green));
    EXPECT_EQ(At(96, 30), QColor(Qt::red));
    EXPECT_EQ(At(50, 57), QColor(Qt::red));
    canvas.fill(Qt::black);
    // With hole='true' the middle is not drawn and stays black, but the frame is drawn as before.
    ASSERT_TRUE(Draw(QString("file='%1' corner='4,4,4,4' hole='true'").arg(path)));
    EXPECT_EQ(At(50, 30), QColor(Qt::black));
    EXPECT_EQ(At(1, 1), QColor(Qt::red));
}

TEST_F(Render, MaskFadeAndTiling) {
    // The mask colour equals the fill colour, so the whole green middle becomes see-through and
    // the red frame stays.
    ASSERT_TRUE(Draw(QString("file='%1' mask='#00FF00'").arg(path)));
    EXPECT_EQ(At(30, 30), QColor(Qt::black));  // green made transparent
    EXPECT_EQ(At(1, 1), QColor(Qt::red));
    canvas.fill(Qt::black);
    // Fade 128 over black: red 255 scaled by 128/255 gives about 128. The tolerance of 2 allows
    // for rounding.
    ASSERT_TRUE(Draw(QString("file='%1' fade='128' dest='0,0,20,20'").arg(path)));
    EXPECT_NEAR(At(1, 1).red(), 128, 2);
    canvas.fill(Qt::black);
    // Tiled middle: the blue column repeats every 12 pixels instead of stretching.
    ASSERT_TRUE(Draw(QString("file='%1' corner='4,4,4,4' xtiled='true'").arg(path)));
    // The source middle is 12 pixels wide (x 4..15), and the blue column is at x=10. Tiling it
    // over the 92 canvas columns from 4 to 95 fits 7 whole tiles and part of an eighth.
    int blueColumns = 0;
    for (int x = 4; x < 96; ++x) blueColumns += At(x, 30) == QColor(Qt::blue);
    EXPECT_GE(blueColumns, 7);
}

TEST_F(Render, TintDrawsTheShapeInAColourAtALevel) {
    // With flag 1, both the red frame at (1,1) and the green middle at (10,10) read back as the
    // colour that was passed in.
    ASSERT_TRUE(Draw(QString("file='%1' dest='0,0,20,20'").arg(path), 0x0000FF, 255, 1));
    EXPECT_EQ(At(1, 1), QColor(Qt::blue));
    EXPECT_EQ(At(10, 10), QColor(Qt::blue));
    canvas.fill(Qt::black);
    // White at level 64 over black gives a red channel of about 64. Pixel (50,50) lies outside
    // dest and stays black.
    ASSERT_TRUE(Draw(QString("file='%1' dest='0,0,20,20'").arg(path), 0xFFFFFF, 64, 1));
    EXPECT_NEAR(At(5, 5).red(), 64, 2);
    EXPECT_EQ(At(50, 50), QColor(Qt::black));
}

}  // namespace
