# bash completion for rugo: its options, word files after --file and as the
# operand, and the size numbers of the word file in use after --size.

# Word files (*.ini) and folders starting with $1, each name whole, blanks
# and all.
_rugo_word_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -X '!*.[iI][nN][iI]' -- "$1"; compgen -d -- "$1")
}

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
    --file | -f)
      _rugo_word_files "$current"
      [[ -z $current || $current == - ]] && COMPREPLY+=(-)
      return 0
      ;;
    --size | -s)
      # The numbers that rugo --list gives for the word file named so far,
      # by --file or as the operand.
      local file=() word i=1
      while ((i < COMP_CWORD)); do
        word=${COMP_WORDS[i]}
        ((i++))
        case $word in
          --file | -f | --size | -s | --count | -n | --seed)
            [[ ${COMP_WORDS[i]-} == = ]] && ((i++))
            [[ $word == --file || $word == -f ]] && file=(--file "${COMP_WORDS[i]-}")
            ((i++))
            ;;
          -) file=(--file -) ;;
          -*) ;;
          *) file=(--file "$word") ;;
        esac
      done
      [[ ${file[1]-} == - ]] && return
      ((${#file[@]})) && file[1]=${file[1]/#\~\//$HOME/}
      local sizes
      sizes=$("${COMP_WORDS[0]/#\~\//$HOME/}" --list "${file[@]}" 2>/dev/null | cut -f1)
      mapfile -t COMPREPLY < <(compgen -W "0 $sizes" -- "$current")
      return
      ;;
    --count | -n | --seed)
      return
      ;;
  esac
  if [[ $current == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--file --size --count --seed --all --list --check
                                          --help --version -f -s -n -a -l -c -h' -- "$current")
  else
    _rugo_word_files "$current"
  fi
}
complete -F _rugo rugo
