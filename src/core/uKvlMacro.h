#pragma once
// Preprocessor iteration: one list of members or parameters drives both the
// declarations and their JSON form, so nothing is written twice.

#define KVL_HAAKJES ()
#define KVL_UITWERK(...) KVL_UITWERK4(KVL_UITWERK4(KVL_UITWERK4(KVL_UITWERK4(__VA_ARGS__))))
#define KVL_UITWERK4(...) KVL_UITWERK3(KVL_UITWERK3(KVL_UITWERK3(KVL_UITWERK3(__VA_ARGS__))))
#define KVL_UITWERK3(...) KVL_UITWERK2(KVL_UITWERK2(KVL_UITWERK2(KVL_UITWERK2(__VA_ARGS__))))
#define KVL_UITWERK2(...) KVL_UITWERK1(KVL_UITWERK1(KVL_UITWERK1(KVL_UITWERK1(__VA_ARGS__))))
#define KVL_UITWERK1(...) __VA_ARGS__

// KVL_VOOR_ELK(m, a, b, c) -> m(a) m(b) m(c)
#define KVL_VOOR_ELK(m, ...) __VA_OPT__(KVL_UITWERK(KVL_VOOR_ELK_H(m, __VA_ARGS__)))
#define KVL_VOOR_ELK_H(m, a, ...) m(a) __VA_OPT__(KVL_VOOR_ELK_W KVL_HAAKJES(m, __VA_ARGS__))
#define KVL_VOOR_ELK_W() KVL_VOOR_ELK_H

// KVL_VOOR_ELK_KOMMA(m, a, b, c) -> m(a), m(b), m(c)
#define KVL_VOOR_ELK_KOMMA(m, ...) __VA_OPT__(KVL_UITWERK(KVL_VOOR_ELK_KOMMA_H(m, __VA_ARGS__)))
#define KVL_VOOR_ELK_KOMMA_H(m, a, ...) m(a) __VA_OPT__(, KVL_VOOR_ELK_KOMMA_W KVL_HAAKJES(m, __VA_ARGS__))
#define KVL_VOOR_ELK_KOMMA_W() KVL_VOOR_ELK_KOMMA_H
