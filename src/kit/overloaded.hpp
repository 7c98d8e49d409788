#pragma once
// Visitor helper: std::visit(kit::overloaded{[](const A&) {...}, [](const B&) {...}}, v).

namespace kit {

template <class... Fs>
struct overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

}  // namespace kit
