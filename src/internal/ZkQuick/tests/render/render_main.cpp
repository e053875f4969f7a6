// Entry of the toolkit's pixel tests: one QGuiApplication on a real X server (see
// run_with_xvfb.sh), whose OpenGL scene graph draws the shapes' custom geometry.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
