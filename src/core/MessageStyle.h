#pragma once

// How a message is to be shown: its icon and its buttons. The model names the style of the
// messages it composes; the windows show them.
namespace MsgStyle {
constexpr int OkOnly = 0;
constexpr int YesNo = 4;
constexpr int Critical = 16;        // stop icon, OK
constexpr int CriticalYesNo = 20;   // stop icon, Yes and No
constexpr int Exclamation = 48;     // exclamation icon, OK
constexpr int ExclamationYesNo = 52;
constexpr int Information = 64;     // information icon, OK
constexpr int InformationYesNo = 68;
}  // namespace MsgStyle
