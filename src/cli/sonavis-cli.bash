# Bash completion for sonavis-cli: commands, each command's options, and file names of
# the kinds an option takes. It works sourced alone too, without the bash-completion
# package's helpers.

# Folders and the files whose extension matches the extglob pattern $1 (any file
# without one): bash-completion's _filedir where it is loaded, else compgen.
_sonavis_cli_files() {
    if declare -F _filedir >/dev/null; then
        _filedir "$@"
        return
    fi
    local IFS=$'\n' extglob
    extglob=$(shopt -p extglob)
    shopt -s extglob
    if [[ -n $1 ]]; then
        COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!*.$1" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
    eval "$extglob"
    compopt -o filenames 2>/dev/null
}

_sonavis_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "info new convert render play devices plot library import --help --version" -- "$cur"))
        return
    fi
    local sound="--effect --freq --volume --rate --bits --channels --carrier --am-carrier --iso-carrier --iso-duty --iso-edge --fm-base
                 --fm-offset --program --start-ms --background --bg-volume --seconds --buffers"
    case $prev in
        --program) _sonavis_cli_files snv; return ;;
        --background)
            _sonavis_cli_files '@(wav|flac|ogg|oga|opus|mp3|aif|aiff)'
            COMPREPLY+=($(compgen -W "0 2 3 4 5 6 7 8 9 10 11 12 13" -- "$cur"))
            return ;;
        -o)
            case $command in
                render) _sonavis_cli_files '@(wav|flac|ogg|opus|mp3)' ;;
                plot) _sonavis_cli_files '@(png|svg)' ;;
                new|library|import) _sonavis_cli_files snv ;;
                *) _sonavis_cli_files ;;
            esac
            return ;;
        --effect) COMPREPLY=($(compgen -W "0 1 2 3 4 5 6" -- "$cur")); return ;;
        --bits) COMPREPLY=($(compgen -W "8 16 24 32" -- "$cur")); return ;;
        --channels) COMPREPLY=($(compgen -W "1 2" -- "$cur")); return ;;
        --freq|--volume|--rate|--carrier|--am-carrier|--iso-carrier|--iso-duty|--iso-edge|--fm-base|--fm-offset|--start-ms|--bg-volume|--seconds|\
        --buffers|--quality|--device|--parameter|--size) return ;;
    esac
    local options
    case $command in
        info) options="--json --help" ;;
        new) options="-o --help" ;;
        convert) options="--help" ;;
        render) options="-o --quality $sound --help" ;;
        play) options="--device $sound --help" ;;
        devices) options="--help" ;;
        plot) options="-o --parameter --size --help" ;;
        library|import) options="-o --help" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command == info || $command == plot ]]; then
        _sonavis_cli_files snv
    elif [[ $command == import ]]; then
        _sonavis_cli_files '@(sbg|gnaural)'
    elif [[ $command == library && $COMP_CWORD -eq 2 ]]; then
        COMPREPLY=($(compgen -W "$(sonavis-cli library 2>/dev/null | cut -d' ' -f1)" -- "$cur"))
    elif [[ $command == convert ]]; then
        _sonavis_cli_files '@(snv|json)'
    fi
}
complete -F _sonavis_cli sonavis-cli
