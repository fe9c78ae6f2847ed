#pragma once

#include <functional>
#include <optional>
#include <string>

// The current user's card in the system's address book, reduced to what the app reads of it. Linux
// has no address book: the e-mail address comes from AccountsService over the system D-Bus where it
// runs, else from the machine profile's "emailAddress".
namespace AddressBook {

// The first e-mail address of the current user's card. Throws RuntimeException when there is none
// (no card, no address): the callers catch it.
std::string CurrentUserEmail();

// Answers in place of the sources (tests): nullopt stands for no address. An empty function
// restores the sources. Returns the previous one.
using Source = std::function<std::optional<std::string>()>;
Source SetSource(Source source);

} // namespace AddressBook
