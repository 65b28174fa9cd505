# bash completion for rugo: its options, word files after --file, and the
# size numbers of the word file in use after --size.

_rugo() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=
  ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits --file=PATH into --file, = and PATH.
  if [[ $current == = ]]; then
    current=
  elif [[ $previous == = ]] && ((COMP_CWORD > 1)); then
    previous=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  COMPREPLY=()
  case $previous in
    --file)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -X '!*.[iI][nN][iI]' -- "$current") $(compgen -d -- "$current"))
      [[ -z $current || $current == - ]] && COMPREPLY+=(-)
      return 0
      ;;
    --size)
      # The numbers that rugo --list gives for the word file named so far.
      local file=() i
      for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == --file && $((i + 1)) -lt COMP_CWORD ]]; then
          local value=${COMP_WORDS[i + 1]}
          [[ $value == = && $((i + 2)) -lt COMP_CWORD ]] && value=${COMP_WORDS[i + 2]}
          file=(--file "${value/#\~\//$HOME/}")
        fi
      done
      [[ ${file[1]-} == - ]] && return
      local sizes
      sizes=$("${COMP_WORDS[0]/#\~\//$HOME/}" --list "${file[@]}" 2>/dev/null | cut -f1)
      COMPREPLY=($(compgen -W "0 $sizes" -- "$current"))
      return
      ;;
    --count | --seed)
      return
      ;;
  esac
  COMPREPLY=($(compgen -W '--file --size --count --seed --all --list --check --help
                             --version' -- "$current"))
}
complete -F _rugo rugo
