// AngelScript keeps the value-type locals of scripts (strings among them) in
// 4-byte slots of its own stack, and its add-ons call std::string's members
// on them: addresses that x86-64 handles but UBSan's alignment check stops
// at. Since C++20 every file instantiates those members itself and a program
// binds to the first copy it links; a program that runs scripts under the
// sanitizers links this file first, so the copies it binds to are these,
// built without that one check.

#include <string>

template class std::basic_string<char>;
template std::string std::operator+(const std::string&, const std::string&);
template std::string std::operator+(const std::string&, const char*);
template std::string std::operator+(const char*, const std::string&);
