#!/usr/bin/env bash
# Checks the syntax of udev rule files, for machines whose udevadm has no "verify" (udev before
# 254): every rule must be a comma-separated list of KEY[{attribute}] OPERATOR "value" pairs with
# a known key, an operator that key takes, a closed quote, and at least one match key (a rule
# without one would apply to every device).
# Usage: check_udev_rules.sh FILE...  Prints one line per fault; exits 1 when there is one.
set -u

match_only=" ACTION DEVPATH KERNEL KERNELS SUBSYSTEM SUBSYSTEMS DRIVER DRIVERS ATTRS TAGS TEST PROGRAM RESULT CONST "
assign_only=" OWNER GROUP MODE RUN LABEL GOTO IMPORT OPTIONS SECLABEL "
match_or_assign=" NAME SYMLINK TAG ENV ATTR SYSCTL "
attribute_needed=" ATTR ATTRS SYSCTL ENV IMPORT SECLABEL CONST "
attribute_allowed=" TEST RUN "
pair='^[[:space:]]*([A-Z]+)(\{([^{}]*)\})?[[:space:]]*(==|!=|\+=|-=|:=|=)[[:space:]]*"([^"]*)"[[:space:]]*(,(.*))?$'

faults=0
fault() {  # fault FILE LINE TEXT
  echo "$1:$2: $3"
  faults=$((faults + 1))
}

# check_pair FILE LINE KEY ATTRIBUTE-GIVEN OPERATOR VALUE: checks one pair; sets $matches when it is a match.
check_pair() {
  local file=$1 line=$2 key=$3 braces=$4 op=$5 value=$6 kind
  if [[ $match_only == *" $key "* ]]; then kind=match
  elif [[ $assign_only == *" $key "* ]]; then kind=assign
  elif [[ $match_or_assign == *" $key "* ]]; then kind=either
  else fault "$file" "$line" "unknown key $key"; return
  fi
  if [[ $op == "==" || $op == "!=" ]]; then
    [ "$kind" = assign ] && fault "$file" "$line" "$key cannot be matched with $op"
    matches=1
  else
    [ "$kind" = match ] && fault "$file" "$line" "$key cannot be assigned with $op"
  fi
  if [ -z "$braces" ] && [[ $attribute_needed == *" $key "* ]]; then
    fault "$file" "$line" "$key needs an {attribute}"
  elif [ -n "$braces" ] && [[ $attribute_needed != *" $key "* && $attribute_allowed != *" $key "* ]]; then
    fault "$file" "$line" "$key takes no {attribute}"
  fi
  if [ "$key" = TAG ] && [[ ! $value =~ ^[A-Za-z0-9_-]+$ ]]; then
    fault "$file" "$line" "bad tag name \"$value\""
  fi
}

check_rule() {  # check_rule FILE LINE TEXT
  local file=$1 line=$2 rest=$3
  matches=0
  while [ -n "$rest" ]; do
    if [[ ! $rest =~ $pair ]]; then
      fault "$file" "$line" "cannot read \"$rest\" (KEY==\"value\" or KEY=\"value\" pairs separated by commas)"
      return
    fi
    local parts=("${BASH_REMATCH[@]}")
    rest=${parts[7]}
    check_pair "$file" "$line" "${parts[1]}" "${parts[2]}" "${parts[4]}" "${parts[5]}"
    if [ -n "${parts[6]}" ] && [[ -z ${rest//[[:space:]]/} ]]; then
      fault "$file" "$line" "a comma ends the rule"
      return
    fi
  done
  [ "$matches" -eq 1 ] || [[ $3 =~ ^[[:space:]]*LABEL= ]] || fault "$file" "$line" "the rule has no match key"
}

check_file() {
  local file=$1 number=0 start=0 text="" raw
  [ -r "$file" ] || { fault "$file" 0 "cannot be read"; return; }
  while IFS= read -r raw || [ -n "$raw" ]; do
    number=$((number + 1))
    [ -z "$text" ] && start=$number
    if [[ $raw == *\\ ]]; then
      text+="${raw%\\} "
      continue
    fi
    text+=$raw
    if [[ ! $text =~ ^[[:space:]]*(#|$) ]]; then
      check_rule "$file" "$start" "$text"
    fi
    text=""
  done <"$file"
  [ -z "$text" ] || fault "$file" "$start" "the file ends inside a continued line"
}

[ $# -gt 0 ] || { echo "usage: check_udev_rules.sh FILE..." >&2; exit 2; }
for file in "$@"; do check_file "$file"; done
[ "$faults" -eq 0 ]
