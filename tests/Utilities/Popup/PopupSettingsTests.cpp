/*
 * Checks which button, default and handler combinations PopupSettings::IsValid accepts.
 */
#include "Utilities/Popup/PopupSettings.h"

#include "support/Support.h"

TEST(PopupSettings, IsValidOnlyWhenItCanBeReadAndAnswered)
{
    const auto act = [] {};
    EXPECT_TRUE((PopupSettings{.Btn1Text = "Ok"}.IsValid()));
    EXPECT_TRUE((PopupSettings{.Btn3Text = "No", .Btn3Handler = act, .Default = 2}.IsValid()));
    // Default counts from zero: 2 is the third button, which has no text here, while 3 and -1
    // match no button. The last case gives the second button a handler but no text.
    for (const PopupSettings& faulty : std::vector<PopupSettings>{
             {},
             {.Message = "", .Btn1Text = "Ok"},
             {.Btn1Text = "Ok", .Btn2Text = "Later", .Default = 2},
             {.Btn1Text = "Ok", .Default = 3},
             {.Btn1Text = "Ok", .Default = -1},
             {.Btn1Text = "Ok", .Btn2Handler = act},
         })
        EXPECT_FALSE(faulty.IsValid());
}
