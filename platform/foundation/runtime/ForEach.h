#pragma once
// A macro applied to each argument of a list, for declarations and table
// entries written once per name (NS_METHODS, NS_EXPORT_STRINGS).

// Applies `macro_(context_, x)` to each further argument (up to 256 of them).
#define NS_FOR_EACH(macro_, context_, ...)                                                               \
    __VA_OPT__(NS_EXPAND_(NS_FOR_EACH_STEP_(macro_, context_, __VA_ARGS__)))
#define NS_FOR_EACH_STEP_(macro_, context_, first_, ...)                                                 \
    macro_(context_, first_) __VA_OPT__(NS_FOR_EACH_AGAIN_ NS_PARENS_(macro_, context_, __VA_ARGS__))
#define NS_FOR_EACH_AGAIN_() NS_FOR_EACH_STEP_
#define NS_PARENS_ ()
#define NS_EXPAND_(...) NS_EXPAND4_(NS_EXPAND4_(NS_EXPAND4_(NS_EXPAND4_(__VA_ARGS__))))
#define NS_EXPAND4_(...) NS_EXPAND3_(NS_EXPAND3_(NS_EXPAND3_(NS_EXPAND3_(__VA_ARGS__))))
#define NS_EXPAND3_(...) NS_EXPAND2_(NS_EXPAND2_(NS_EXPAND2_(NS_EXPAND2_(__VA_ARGS__))))
#define NS_EXPAND2_(...) NS_EXPAND1_(NS_EXPAND1_(NS_EXPAND1_(NS_EXPAND1_(__VA_ARGS__))))
#define NS_EXPAND1_(...) __VA_ARGS__
