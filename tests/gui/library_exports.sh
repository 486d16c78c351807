#!/usr/bin/env bash
# The functions that libapp.so exports: exactly the entry point, the read
# ahead and the stop. (Instances
# of the standard library's templates may show as weak symbols, some with
# their return type first, which clang writes as a decltype; they are not
# ours.)
set -u
exported=$(nm -D --defined-only -C "$1" | awk '$2 == "T" || $2 == "W" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
  grep -v -E '^(decltype \(.*\) |[^ (]+ )?(std::|__gnu_cxx::)')
expected=$(printf '%s\n' lumenar_app_main_v1 lumenar_app_read_ahead_v1 lumenar_app_stop_v1)
if [ "$(printf '%s\n' "$exported" | sort)" != "$expected" ]; then
  echo "FAIL: libapp.so exports:"
  echo "$exported"
  exit 1
fi
echo "ok"
