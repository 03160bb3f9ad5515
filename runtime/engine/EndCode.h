#pragma once
// How an editor run ended, for the program that ran it.

namespace vorn {

enum class EndCode {
  save,    // F10: the user is done and wants the text saved
  quit,    // Esc: the user wants to leave the text
  unread,  // the run was given a text's start whose rest could not be read
};

}  // namespace vorn
