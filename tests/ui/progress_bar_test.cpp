/*
 * Tests a progress bar on a small window. The control reports back the value and maximum it was
 * given, while the Qt widget beneath gets a range adjusted so it never shows as busy and never
 * holds a value beyond its maximum.
 */
#include "UiTestSupport.h"

#include "ui/ProgressBar.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

class BarWindow : public Window {
public:
    ProgressBar* bar = nullptr;

protected:
    void Layout() override { SetSize(640, 575); }
    void CreateControls() override
    {
        bar = Add<ProgressBar>("bar");
        bar->SetBounds(20, 486, 200, 20);
    }
};

class ProgressBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void TearDown() override { CloseAllWindows(); }
};

TEST_F(ProgressBarTest, WithoutMaximumIsEmptyNotBusy)
{
    auto window = Window::New<BarWindow>();
    ProgressBar& bar = *window->bar;
    auto* qt = static_cast<QProgressBar*>(bar.Widget());
    const struct {
        int value, maximum;
        int shownValue, shownMaximum;
    } cases[] = {{0, 100, 0, 100}, {30, 100, 30, 100}, {0, 0, 0, 1}, {5, 0, 0, 1}, {7, 4, 4, 4}};
    for (const auto& c : cases) {
        bar.SetMaximum(c.maximum);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.Value(), c.value);
        EXPECT_EQ(bar.Maximum(), c.maximum);
        EXPECT_EQ(qt->value(), c.shownValue) << c.value << "/" << c.maximum;
        EXPECT_EQ(qt->maximum(), c.shownMaximum) << c.value << "/" << c.maximum;
        EXPECT_NE(qt->minimum(), qt->maximum()); // equal ends would animate as busy
    }
}

} // namespace
