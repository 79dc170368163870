#pragma once
// Every notification name of the game, in one place. The strings are the game's own: hosts,
// stored recordings and tests compare them, so they never change. Code names a notification
// only through these constants.
//
// Comments say who posts and who observes; the object is null unless stated.
namespace notice {

// --- the level screen's input and the rules' hand-offs to it
// Touch layer, once per beginning touch (the touch) -> level screen touch filter.
constexpr const char* kTouch = "Notice_EItemLayer_Touch";
// Rules, a new prop (the prop) -> level screen adds it.
constexpr const char* kProp = "Notice_EItemLayer_Prop";
// Rules, after a scoring move (the score label) -> level screen floats it.
constexpr const char* kShowScore = "Notice_UIGameLayer_Show_Score";
// Rules after each move and each frame of play, level screen in the end bonus -> steps counter.
constexpr const char* kStepRefresh = "Notice_UIGameLayer_Step_Refresh";
// Run state, rules and level screen after target counts changed -> target counters.
constexpr const char* kRefreshLevelPoint = "Notice_EItemStar_Refresh_LevelPoint";
// Run state, a monster defeated -> the next monster comes in.
constexpr const char* kChangeMonster = "Notice_UIGameLayer_Change_Monster";
// Rules, a move hit ice or used an item -> no ice spreads after this move.
constexpr const char* kChangeIce = "Notice_EItemStar_Change_Ice";
// Level screen, after a move's last landing -> rules let ice spread.
constexpr const char* kRandIce = "Notice_EItemStar_Rand_Ice";
// Rules, new ice piece (the piece) -> level screen adds it.
constexpr const char* kAddChild = "Notice_UIGameLayer_Add_Child";
// Rules -> every piece: show its plain picture (the piece) / start its hint (the piece) / end
// every hint.
constexpr const char* kStarReset = "Notice_EItemStar_Reset";
constexpr const char* kTipsBegin = "Notice_EItemStar_Tips_Begin";
constexpr const char* kTipsEnd = "Notice_EItemStar_Tips_End";
// Rules, after a dead-board reshuffle -> the white flash.
constexpr const char* kBoardRefresh = "Notice_EItemLayer_Refresh";
// Rules, 3 s without a move -> the mascot's surprised pose.
constexpr const char* kChangeMascot = "Notice_UIGameLayer_Change_TB";
// Rules, colour-change item used (the piece) -> its animation.
constexpr const char* kUseChangeItem = "Notice_UIGameLayer_Use_Chang_Item";

// --- the end of a level
// Rules, every frame while all targets are met -> the end bonus starts.
constexpr const char* kSuccess = "Notice_EItemLayer_Success";
// Rules' end bonus: steps become props / a prop to fire (the prop) / the delayed refill.
constexpr const char* kUseSuccessStep = "Notice_EItemLayer_Use_Success_Step";
constexpr const char* kEndSuccess = "Notice_EItemLayer_End_Success";
constexpr const char* kEndDrop = "Notice_EItemLayer_End_Drop";
// Level screen's end check, out of steps -> the extra-steps offer.
constexpr const char* kFail = "Notice_EItemLayer_Fail";
// Profile, the extra-steps reward -> the level resumes; then kOther closes every popup.
constexpr const char* kAddRunStep = "Notice_EItemLayer_Add_RunStep";
constexpr const char* kOther = "Other";

// --- meta screens and the host
// The app delegate, the window lost the keyboard focus -> a level opens its pause menu.
constexpr const char* kFocusLost = "Notice_App_Focus_Lost";
// Start dialog, too few lives -> the level map opens the lives popup.
constexpr const char* kAddLives = "Notice_UIPropLayer_AddTili";
// Host reward callback (an Integer with the code) -> the profile pays the reward.
constexpr const char* kHostCallBack = "CallBack";

}  // namespace notice
