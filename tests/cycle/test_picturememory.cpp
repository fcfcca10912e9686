// A picture far larger than the camera's takes memory for its pixels: it is given back once the
// camera's pictures come again, however long the program runs after it.
#include "e2efixture.h"

#include "model/picture.h"

#include <gtest/gtest.h>

#include <string>

using namespace cycletest;

TEST_F(CycleE2E, ThePixelsOfALargePictureAreGivenBackAfterIt) {
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST", Temperature(12.3));
    Tick();
    ASSERT_FALSE(Img.Empty());
    const std::size_t cameraBytes = Img.RGB.size();

    const Picture large = MakePicture(3000, 2000, Rgb{40, 40, 40});
    const std::string largeName = dir / ("in/" + camsim::PictureName("20190504_132900", "EST"));
    ASSERT_TRUE(SaveJpegFile(large, largeName).Ok);
    Tick();
    ASSERT_EQ(Img.Width, 3000) << "the large picture was read";
    ASSERT_GT(Img.RGB.size(), 4 * cameraBytes);

    for (const char* stamp : {"20190504_133400", "20190504_133900", "20190504_134400"}) {
        Drop(stamp, "EST", Temperature(12.3));
        Tick();
    }
    ASSERT_EQ(Img.RGB.size(), cameraBytes) << "a camera picture again";
    // The picture as measured and the canvas it is shown on hold no more than such a picture.
    EXPECT_EQ(Img.RGB.capacity(), cameraBytes);
    EXPECT_EQ(Jpg.RGB.capacity(), cameraBytes);
}
