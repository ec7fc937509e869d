#pragma once
// Whether the tests run under AddressSanitizer: it keeps freed memory in quarantine, so figures
// of resident memory mean nothing there and tests that bound them skip that check.
namespace fp::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace fp::test
