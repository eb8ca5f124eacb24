#!/usr/bin/env bash
# Checks that every outside program the tests, benchmarks and scripts start
# by name comes from a Debian package that scripts/deps.sh installs (or from
# one that every Debian system has: essential or of priority "required").
# The programs are collected from the sources: the commands of every shell
# script under scripts/, bench/, fuzz/, tests/ and .ci/, the names the C++
# code of tests/, bench/ and fuzz/ hands to a process start, and the table of
# tests/support/ProgramPackages.h, which must name the package that installs
# each program. Run after scripts/deps.sh; fails naming program and package.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
table=tests/support/ProgramPackages.h

# The command words of a shell script, one "CMD name" or "FUNC name" a line
# (FUNC for the functions it defines). Quoted text, comments, expansions and
# array values are no commands; $(...), <(...) and (...) open commands of
# their own; wrappers (exec, xargs, timeout, sudo, env, ...) pass the command
# position on to the word after their options.
shell_commands() {
  awk '
    # A case statement: the words of its patterns (between "in" or ";;"
    # and ")") are no commands, and the ")" after a pattern closes nothing.
    function endword(   w) {
      w = word[d]
      word[d] = ""
      if (w == "") return
      if (phase[d] == "pat") { if (w == "esac") phase[d] = ""; return }
      if (w == "case") phase[d] = "head"
      else if (w == "in" && phase[d] == "head") { phase[d] = "pat"; return }
      ntok[sid[d]]++; tok[sid[d], ntok[sid[d]]] = w
    }
    function emit(t) {
      if (phase[d] == "pat") return
      ntok[sid[d]]++; tok[sid[d], ntok[sid[d]]] = t
    }
    function push(kind, fresh) {
      d++; ctx[d] = kind; word[d] = ""; phase[d] = ""
      if (fresh) { streams++; sid[d] = streams } else sid[d] = sid[d - 1]
    }
    function pop() { if (ctx[d] == "cmd") endword(); if (d > 0) d-- }
    # Skips from i (just past the opener) to the matching closer; returns
    # the index of the closer.
    function skipto(op, cl, i,   depth, c) {
      depth = 1
      for (; i <= n; i++) {
        c = substr(s, i, 1)
        if (c == "\\") { i++; continue }
        if (c == op) depth++
        else if (c == cl && --depth == 0) return i
      }
      return n
    }
    function dollar(i,   c2, c3) {
      c2 = substr(s, i + 1, 1); c3 = substr(s, i + 2, 1)
      word[d] = word[d] "$"
      if (c2 == "(" && c3 == "(") return skipto("(", ")", i + 3) + 1
      if (c2 == "(") { push("cmd", 1); return i + 1 }
      if (c2 == "{") return skipto("{", "}", i + 2)
      return i
    }
    { s = s $0 "\n" }
    END {
      n = length(s); d = 0; ctx[0] = "cmd"; sid[0] = 0; streams = 0; word[0] = ""; phase[0] = ""
      for (i = 1; i <= n; i++) {
        c = substr(s, i, 1)
        if (ctx[d] == "dq") {
          if (c == "\\") i++
          else if (c == "\"") d--
          else if (c == "$") i = dollar(i)
          continue
        }
        if (c == " " || c == "\t") { endword(); continue }
        if (c == ";" && substr(s, i + 1, 1) == ";" && phase[d] == "body") { endword(); emit(";"); phase[d] = "pat"; i++; continue }
        if (c == "\n" || c == ";" || c == "|" || c == "&") { endword(); emit(";"); continue }
        if (c == "#" && word[d] == "") { while (i < n && substr(s, i + 1, 1) != "\n") i++; continue }
        if (c == "\\") {
          if (substr(s, i + 1, 1) == "\n") endword(); else word[d] = word[d] substr(s, i + 1, 1)
          i++; continue
        }
        if (c == "'\''") {
          j = index(substr(s, i + 1), "'\''"); i += (j ? j : n)
          word[d] = word[d] "'\'''\''"; continue
        }
        if (c == "\"") { word[d] = word[d] "\""; d++; ctx[d] = "dq"; sid[d] = sid[d - 1]; word[d] = ""; continue }
        if (c == "$") { i = dollar(i); continue }
        if ((c == "<" || c == ">") && substr(s, i + 1, 1) == "(") { endword(); push("cmd", 1); i++; continue }
        if (c == "(" && phase[d] == "pat") continue
        if (c == "(") {
          if (word[d] ~ /=$/) { word[d] = word[d] "()"; i = skipto("(", ")", i + 1); continue }
          if (substr(s, i + 1, 1) == ")") {
            if (word[d] != "") print "FUNC " word[d]
            endword(); i++; continue
          }
          endword(); emit(";"); push("cmd", 1); continue
        }
        if (c == ")" && phase[d] == "pat") { endword(); phase[d] = "body"; emit(";"); continue }
        if (c == ")") { pop(); continue }
        if (c == "<" || c == ">") {
          r = c
          if (word[d] ~ /^[0-9]+$/) { r = word[d] c; word[d] = "" } else endword()
          while (substr(s, i + 1, 1) ~ /[<>&|0-9-]/) { i++; r = r substr(s, i, 1) }
          emit(r); continue
        }
        word[d] = word[d] c
      }
      while (d > 0) pop()
      endword()
      for (t = 0; t <= streams; t++) commands(t)
    }
    function commands(t,   k, w, at, wrap, skip, afterVar) {
      at = 1; wrap = ""; skip = 0; afterVar = 0
      for (k = 1; k <= ntok[t]; k++) {
        w = tok[t, k]
        if (w == ";") { at = 1; wrap = ""; skip = 0; afterVar = 0; continue }
        if (!at) continue
        if (skip) { skip = 0; continue }
        if (w ~ /^[0-9]*[<>]/) { if (w !~ /[0-9-]$/) skip = 1; continue }
        if (wrap != "") {
          if (wrap == "xargs" && w ~ /^-[PInLsdEa]$/) { skip = 1; continue }
          if ((wrap == "timeout" || wrap == "sudo" || wrap == "env") && w ~ /^-[skuCg]$/) { skip = 1; continue }
          if (w ~ /^-/) continue
          if (wrap == "timeout" && w ~ /^[0-9.]+[smhd]?$/) { wrap = "timeout-done"; continue }
          if (wrap == "env" && w ~ /=/) continue
        }
        if (wrap == "" && w ~ /^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=/) continue
        if (w ~ /^(if|then|else|elif|do|while|until|!|\{|\}|fi|done|esac|time)$/) continue
        if (w ~ /^(for|case|select|function|in)$/) { at = 0; continue }
        if (w ~ /^[A-Za-z0-9_][A-Za-z0-9_.+-]*$/) {
          print "CMD " w
          if (w ~ /^(exec|command|builtin|sudo|env|nice|nohup|timeout|xargs|setsid|stdbuf)$/) { wrap = w; continue }
          at = 0; continue
        }
        # A command held in a variable: the word after it may be the
        # command when the variable expands to nothing (as "$SUDO" does).
        if (w ~ /^"?\$/ && !afterVar && w !~ /\//) { afterVar = 1; continue }
        at = 0
      }
    }
  ' "$1"
}

# The shell scripts: every file of those folders that starts with a shell's #!.
scripts=()
while IFS= read -r -d '' f; do
  if head -n 1 "$f" 2>/dev/null | grep -qE '^#!.*\b(ba)?sh\b'; then
    scripts+=("$f")
  fi
done < <(find scripts bench fuzz tests .ci -type f -not -path '*/corpus/*' -print0 2>/dev/null)

declare -A startedBy=() inTable=()
note() { # program, where
  local p=$1 w=$2
  case " ${startedBy[$p]:-} " in *" $w "*) ;; *) startedBy[$p]="${startedBy[$p]:+${startedBy[$p]} }$w" ;; esac
}

for f in "${scripts[@]}"; do
  interpreter=$(head -n 1 "$f" | sed -E 's/^#! *//')
  for w in $interpreter; do
    case $w in /*) [ -x "$w" ] && note "$w" "$f" ;; -*) ;; *) note "$w" "$f" ;; esac
  done
  output=$(shell_commands "$f")
  functions=" $(printf '%s\n' "$output" | sed -n 's/^FUNC //p' | tr '\n' ' ') "
  while read -r kind w; do
    [ "$kind" = CMD ] || continue
    case $functions in *" $w "*) continue ;; esac
    case $(type -t "$w" || true) in builtin | keyword) continue ;; esac
    note "$w" "$f"
  done <<<"$output"
done

# The names the C++ code hands to a process start as a string literal (the
# first word of a shell command line for system and popen).
while IFS=: read -r f name; do
  note "$name" "$f"
done < <(grep -rnoE --include='*.cpp' --include='*.h' \
  '\b(runProgram|installed|start|startDetached|execute|startCommand|findExecutable|system|popen|execlp|execvp|posix_spawnp)[[:space:]]*\([[:space:]]*((QStringLiteral|QLatin1String|QString|QString::fromLatin1|QString::fromUtf8)[[:space:]]*\([[:space:]]*)?"[A-Za-z0-9_.+-]+' \
  tests bench fuzz | sed -E 's/^([^:]+):[0-9]+:.*"([A-Za-z0-9_.+-]+)$/\1:\2/')

while read -r name package; do
  inTable[$name]=$package
  note "$name" "$table"
done < <(sed -nE 's/^[[:space:]]*\{ *"([^"]+)", *"([^"]+)" *\},?.*$/\1 \2/p' "$table")

mapfile -t listed < <("$top/scripts/deps.sh" --list)
isListed() {
  local p
  for p in "${listed[@]}"; do [ "$p" = "$1" ] && return 0; done
  return 1
}

# The package that installed a file, by the path as found, then its target
# (alternatives), each also under the other half of the merged /usr.
packageOfFile() {
  local f c out
  for f in "$1" "$(readlink -f "$1")"; do
    for c in "$f" "${f#/usr}" "/usr$f"; do
      [ -n "$c" ] || continue
      out=$(dpkg-query -S "$c" 2>/dev/null | grep -v '^diversion' | head -n 1) || true
      if [ -n "$out" ]; then
        out=${out%%: *}
        out=${out%%, *}
        echo "${out%%:*}"
        return 0
      fi
    done
  done
  return 1
}

everywhere() { # essential, or of priority required: on every Debian system
  local f
  f=$(dpkg-query -W -f='${Essential} ${Priority}' "$1" 2>/dev/null) || return 1
  [[ $f == yes* || $f == *" required" ]]
}

status=0
fail() {
  echo "check-deps: $*" >&2
  status=1
}
count=0
for p in $(printf '%s\n' "${!startedBy[@]}" | sort); do
  count=$((count + 1))
  where=${startedBy[$p]}
  file=$(type -P "$p" 2>/dev/null || true)
  [ -n "$file" ] || { [[ $p == /* ]] && file=$p; }
  if [ -z "$file" ]; then
    if [ -n "${inTable[$p]:-}" ] && ! isListed "${inTable[$p]}"; then
      fail "$p (started by $where) comes from the Debian package ${inTable[$p]}, which scripts/deps.sh does not install"
    elif [ -n "${inTable[$p]:-}" ]; then
      fail "$p (started by $where) is not installed: run scripts/deps.sh (it installs ${inTable[$p]})"
    else
      fail "$p (started by $where) is not installed, though scripts/deps.sh ran: no package of it is known"
    fi
    continue
  fi
  if ! package=$(packageOfFile "$file"); then
    fail "$p (started by $where) is $file, which no Debian package installed"
    continue
  fi
  if [ -n "${inTable[$p]:-}" ] && [ "${inTable[$p]}" != "$package" ]; then
    fail "$table names the package ${inTable[$p]} for $p, but $file comes from $package"
  elif [[ $where == *.cpp* || $where == *.h* ]] && [ -z "${inTable[$p]:-}" ] && [[ $p != */* ]]; then
    fail "$p (started by $where) is missing from the table of $table (its package: $package)"
  fi
  if ! isListed "$package" && ! everywhere "$package"; then
    fail "$p (started by $where) comes from the Debian package $package, which scripts/deps.sh does not install"
  fi
done
[ $status -ne 0 ] || echo "deps: $count outside programs, each from a package scripts/deps.sh installs or every Debian system has"
exit $status
