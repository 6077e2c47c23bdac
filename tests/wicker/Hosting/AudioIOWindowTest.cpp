// The audio I/O dialog on the memory back end over the recording plug-in's
// processor: the count lists, the rows the counts display, the channel
// lists and their choices, the column reflow, and Ok and Cancel.
#include "SlotMenuFixtures.h"

#include "Wicker/Hosting/Menu/CAudioPluginIOWindow.h"

namespace lmx::hosting_test {
namespace {

using Audio::DSP::CProcessorIOMap;
using Audio::PluginHost::CAudioPluginIOWindow;
using Lines_t = std::vector<std::string>;

// Reads the texts in list order, so a whole list, its length included, is checked by one
// comparison.
Lines_t Entries(Wicker::GUI::Widgets::CDropDownList& list) {
  Lines_t entries;
  for (int i = 0; i < list.GetCount(); ++i)
    entries.push_back(list.GetDropList()->itemText(i));
  return entries;
}

class AudioIOWindowTest : public SlotMenuTest {
protected:
  // The channel counts are set before the plug-in is connected and its value loaded. The thread is
  // drained last, so a test looks at the processor only after the queued work has run.
  void load(int inputs, int outputs) {
    recorder.setChannels(inputs, outputs);
    connect();
    action->SetPluginValue(*loadedValue());
    thread.drain();
  }
  /// Picks entry of a list as the user would.
  static void choose(Wicker::GUI::Widgets::CDropDownList& list, int entry) {
    // Moves the selection first and then calls the handler with the same entry, so the window has
    // reacted by the time this returns.
    list.SetSelection(entry);
    list.GetEventsHandler()->OnSelectionChanged(entry);
  }
};

TEST(AudioIOCountEntries, AutomaticShowsTheCurrentCountAndOneIsSingular) {
  // The arguments are the direction, the chosen count (-1 for automatic), the count in use and the
  // highest count offered. Here 2 are in use and 3 is the limit, so "Automatic (2)" is followed by
  // the four entries 0 to 3. With a chosen count, as in the next call, the first entry carries no
  // number.
  EXPECT_EQ(CAudioPluginIOWindow::CountEntries(true, -1, 2, 3),
            (Lines_t{"Automatic (2)", "0 Inputs", "1 Input", "2 Inputs", "3 Inputs"}));
  EXPECT_EQ(CAudioPluginIOWindow::CountEntries(false, 2, 2, 1), (Lines_t{"Automatic", "0 Outputs", "1 Output"}));
  EXPECT_EQ(CAudioPluginIOWindow::CountEntries(true, -1, 0, 0), (Lines_t{"Automatic (0)", "0 Inputs"}));
}

TEST_F(AudioIOWindowTest, CountsRowsAndChannelsFollowTheChoices) {
  load(8, 2);
  CProcessorIOMap map;
  // The count comes first because a mapping is accepted only for an index inside the map; it gives
  // {0, 1}, and the next line turns that into {0, 3}.
  map.SetOutputsCount(2);
  map.SetOutputMapping(1, 3); // beyond the slot's two channels
  // The last two arguments bound the channel lists, which offer "Channel 1" and "Channel 2", while
  // the count lists run up to the plug-in's own 8 inputs and 2 outputs.
  CAudioPluginIOWindow window(map, hostedProcessor(), 2, 2);
  ASSERT_TRUE(window.Create(widget.GetHandle()));
  scene.Pump();
  const int current = hostedProcessor().GetIOConfiguration().GetInputs().GetCount();
  Lines_t inputs = {"Automatic (" + std::to_string(current) + ")"};
  inputs.push_back("0 Inputs");
  inputs.push_back("1 Input");
  for (int k = 2; k <= 8; ++k)
    inputs.push_back(std::to_string(k) + " Inputs");
  EXPECT_EQ(Entries(window.GetCountList(true)), inputs);
  EXPECT_EQ(window.GetCountList(true).GetSelection(), 0);
  EXPECT_EQ(Entries(window.GetCountList(false)), (Lines_t{"Automatic", "0 Outputs", "1 Output", "2 Outputs"}));
  // Entry 0 is "Automatic", so a count of k sits at entry k + 1: two outputs are entry 3.
  EXPECT_EQ(window.GetCountList(false).GetSelection(), 3);
  // Rows exist for all eight possible inputs from the start, and an automatic count shows none of
  // them.
  ASSERT_EQ(window.GetRowCount(true), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_FALSE(window.IsRowDisplayed(true, i));
  EXPECT_TRUE(window.IsRowDisplayed(false, 1));
  EXPECT_EQ(Entries(window.GetChannelList(false, 1)), (Lines_t{"None", "Channel 1", "Channel 2"}));
  EXPECT_EQ(window.GetChannelList(false, 1).GetSelection(), 0); // channel index 3 shows "None"
  EXPECT_EQ(map.GetOutputMapping(1), 3);                        // and the map keeps it

  choose(window.GetCountList(true), 3); // "2 Inputs"
  EXPECT_EQ(map.GetInputsCount(), 2);
  // Leaving automatic fills the map with the identity, which is why both new rows below start on
  // their own channel.
  EXPECT_EQ(map.GetInputsMap(), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(Entries(window.GetCountList(true))[0], "Automatic");
  EXPECT_TRUE(window.IsRowDisplayed(true, 0));
  EXPECT_TRUE(window.IsRowDisplayed(true, 1));
  EXPECT_FALSE(window.IsRowDisplayed(true, 2));
  EXPECT_STREQ(window.GetRowNumber(true, 0).GetText(), "01.");
  EXPECT_STREQ(window.GetRowNumber(true, 1).GetText(), "02.");
  // "None" takes entry 0, so channel index c is selected as entry c + 1; picking entry 2 further
  // down therefore stores channel index 1.
  EXPECT_EQ(window.GetChannelList(true, 0).GetSelection(), 1);
  EXPECT_EQ(window.GetChannelList(true, 1).GetSelection(), 2);
  choose(window.GetChannelList(true, 1), 0); // "None"
  EXPECT_EQ(map.GetInputMapping(1), -1);
  choose(window.GetChannelList(true, 0), 2); // "Channel 2"
  EXPECT_EQ(map.GetInputMapping(0), 1);

  // The check state is set before the handler is called, as the map is expected to take over the
  // state of the box.
  window.GetMuteBox().GetButton()->setCheck(platform::gui::controls::CheckState::Checked);
  window.OnMuteClicked();
  EXPECT_TRUE(map.GetMuteUnusedChannels());
}

TEST_F(AudioIOWindowTest, RowsReflowIntoANewColumnPast420Pixels) {
  load(24, 2);
  CProcessorIOMap map;
  CAudioPluginIOWindow window(map, hostedProcessor(), 24, 2);
  ASSERT_TRUE(window.Create(widget.GetHandle()));
  choose(window.GetCountList(true), 25); // "24 Inputs"
  ASSERT_EQ(map.GetInputsCount(), 24);
  // Whole rows that fit in one column. Row perColumn - 1 is then the last of the first column and
  // row perColumn the first of the second.
  const int perColumn = CAudioPluginIOWindow::kMaxColumnHeight / CAudioPluginIOWindow::kRowHeight;
  const Core::C2DPoint first = window.GetRowPosition(true, 0);
  const Core::C2DPoint last = window.GetRowPosition(true, perColumn - 1);
  const Core::C2DPoint next = window.GetRowPosition(true, perColumn);
  EXPECT_EQ(last.GetX(), first.GetX());
  EXPECT_LE(last.GetY() + CAudioPluginIOWindow::kRowHeight - first.GetY(), CAudioPluginIOWindow::kMaxColumnHeight);
  EXPECT_GT(next.GetX(), first.GetX());
  EXPECT_EQ(next.GetY(), first.GetY());
  // The output block starts right of both input columns.
  choose(window.GetCountList(false), 2);
  EXPECT_GT(window.GetRowPosition(false, 0).GetX(), next.GetX());
}

TEST_F(AudioIOWindowTest, OkConfirmsAndCancelDoesNot) {
  load(2, 2);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "Ok" : "Cancel");
    CProcessorIOMap map;
    CAudioPluginIOWindow window(map, hostedProcessor(), 2, 2);
    int runs = 0;
    // RunModal does not return until the dialog ends, so the choice and the click are queued
    // beforehand and run from inside it.
    ASSERT_TRUE(widget.GetThreadInvoker()->AsyncExecute(
        new Wicker::Testing::CCountingCommand(&runs, nullptr,
                                              [&] {
                                                choose(window.GetCountList(true),
                                                       2); // "1 Input": the map changes either way
                                                (ok ? window.GetOkButton() : window.GetCancelButton()).Click();
                                              }),
        true));
    // Ok answers true and Cancel false. No Create is called in this test, and the window has no
    // handle once RunModal is back.
    EXPECT_EQ(window.RunModal(&widget), ok);
    EXPECT_EQ(runs, 1);
    // The dialog edits the caller's map directly, so Cancel leaves the new count in place and only
    // the returned value tells the two endings apart.
    EXPECT_EQ(map.GetInputsCount(), 1);
    EXPECT_FALSE(window.HasHandle());
  }
}

} // namespace
} // namespace lmx::hosting_test
